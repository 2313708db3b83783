// Records in the shapes older versions of the suite stored them, and the
// readers that bring any of them into the current layout.
//
// Every layout here is the packed little-endian byte image that stands in the
// results files; offsets are from the start of each record.  A reader clears
// its output record first and returns true exactly when the last read from
// the stream delivered all the bytes it asked for; after a short read the
// record holds what had been filled in and zero elsewhere.  No reader throws.
//
// 8-bit texts of the older records (font names, language names, middle
// letters) are decoded with the record's own Windows code page
// (win_codepage; the Western page 1252 when the record names none the
// runtime knows), and short strings whose length byte claims more than
// their field holds are cut to the field.
#pragma once

#include <array>
#include <cstddef>

#include "core/basic_types.h"
#include "platform/classes.h"
#include "platform/types.h"
#include "settings_format/sub_records.h"
#include "stored/grid_heading.h"

namespace cv {

constexpr Cardinal kOldRecordFallbackCodePage = 1252;

// ---------------------------------------------------------------------------
// Chosen files

enum TFileWantedType : Byte { cf_unsure, cf_wanted, cf_unwanted };

struct TChosenFile_BaseRec {
  Integer FolderData = 0;
  Integer Zip_Num = 0;
  double Date = 0;
  Int64 Size = 0;
  Integer Words = 0;
  Byte encrypted = 0;
  Byte spare_B[3] = {};
  Byte Wanted = cf_unsure;  // TFileWantedType
  Byte KindOfFile = 0;      // TFileContentsSet
  Byte pad_34[2] = {};
  Integer version = 0;
  double TextualDateAndTime = 0;  // a shifted day number
  Integer hits = 0;
  Byte spare[8] = {};
  // In memory only.
  std::vector<Integer> jump_to;
  string ShortFileName;
};

constexpr std::size_t kChosenFileStoredSize = 64;
constexpr std::size_t kChosenFileOldStoredSize = 49;

// Reads either stored form (see the .cpp).
bool TChosenFileRecFromStream(TStream& stream, TChosenFile_BaseRec& rec);
// Writes the current 64-byte form, FolderData as -(FolderData + 1).  Refuses
// (false, nothing written) a negative FolderData: stored, it would not be
// negative and would read back as the older form.
bool TChosenFileRecToStream(TStream& stream, const TChosenFile_BaseRec& rec);

// ---------------------------------------------------------------------------
// Extra statistics of a file list

struct TFileInfoExtraStatsRec {
  Int64 total_bytes = 0;
  Integer zips_added = 0;
  Integer version = 0;
  Byte spare[24] = {};
};
static_assert(sizeof(TFileInfoExtraStatsRec) == 40);

bool ExtraStatsRecFromStream(TStream& stream, TFileInfoExtraStatsRec& rec);

// ---------------------------------------------------------------------------
// Language details

// The pre-32-bit form (632 bytes).
struct Tfixed_lang_details_rec_old {
  Byte allow_middles_at_right = 0;
  Byte allow_middles_at_left = 0;
  Byte is_32_version = 0;
  Byte spare = 0;
  Integer spare2 = 0;
  Cardinal lcid = 0;
  Told_fixed_character_format_rec old_win_font;
  Byte preference = 0;
  Byte custom_language = 0;
  Byte hyphen_breaks_word = 0;
  Word win_codepage = 0;
  Word dos_codepage = 0;
  Byte spare_currency[21] = {};
  Byte old_allowable_middle_letters[11] = {};  // 8-bit characters
  char16_t allowable_middle_letters[11] = {};  // never used by that version
  Byte spare_st[234] = {};
  Byte ANSI_lowers[129] = {};  // short strings of at most 128
  Byte ANSI_uppers[129] = {};
  Byte nome[32] = {};  // short string of at most 31
};
static_assert(sizeof(Tfixed_lang_details_rec_old) == 632);
CV_FIELD_AT(Tfixed_lang_details_rec_old, lcid, 8);
CV_FIELD_AT(Tfixed_lang_details_rec_old, old_win_font, 12);
CV_FIELD_AT(Tfixed_lang_details_rec_old, preference, 47);
CV_FIELD_AT(Tfixed_lang_details_rec_old, custom_language, 48);
CV_FIELD_AT(Tfixed_lang_details_rec_old, hyphen_breaks_word, 49);
CV_FIELD_AT(Tfixed_lang_details_rec_old, win_codepage, 50);
CV_FIELD_AT(Tfixed_lang_details_rec_old, dos_codepage, 52);
CV_FIELD_AT(Tfixed_lang_details_rec_old, spare_currency, 54);
CV_FIELD_AT(Tfixed_lang_details_rec_old, old_allowable_middle_letters, 75);
CV_FIELD_AT(Tfixed_lang_details_rec_old, allowable_middle_letters, 86);
CV_FIELD_AT(Tfixed_lang_details_rec_old, spare_st, 108);
CV_FIELD_AT(Tfixed_lang_details_rec_old, ANSI_lowers, 342);
CV_FIELD_AT(Tfixed_lang_details_rec_old, ANSI_uppers, 471);
CV_FIELD_AT(Tfixed_lang_details_rec_old, nome, 600);

// The first 32-bit form (1040 bytes): the current layout up to byte 330, a
// spare area, and the name at 936.
struct Tfixed_lang_details_rec32old {
  Byte allow_middles_at_right = 0;
  Byte allow_middles_at_left = 0;
  Byte is_32_version = 0;
  Byte pad_3 = 0;
  Cardinal lcid = 0;
  Told_fixed_character_format_rec old_win_font;
  Byte preference = 0;
  Byte custom_language = 0;
  Byte hyphen_breaks_word = 0;
  Word win_codepage = 0;
  Word dos_codepage = 0;
  char16_t allowable_middle_letters[11] = {};
  Byte ANSI_lowers[129] = {};
  Byte ANSI_uppers[129] = {};
  Byte pad_330[2] = {};
  Byte spare[604] = {};
  char16_t nome[51] = {};
  Byte pad_1038[2] = {};
};
static_assert(sizeof(Tfixed_lang_details_rec32old) == 1040);
CV_FIELD_AT(Tfixed_lang_details_rec32old, lcid, 4);
CV_FIELD_AT(Tfixed_lang_details_rec32old, old_win_font, 8);
CV_FIELD_AT(Tfixed_lang_details_rec32old, preference, 43);
CV_FIELD_AT(Tfixed_lang_details_rec32old, win_codepage, 46);
CV_FIELD_AT(Tfixed_lang_details_rec32old, dos_codepage, 48);
CV_FIELD_AT(Tfixed_lang_details_rec32old, allowable_middle_letters, 50);
CV_FIELD_AT(Tfixed_lang_details_rec32old, ANSI_lowers, 72);
CV_FIELD_AT(Tfixed_lang_details_rec32old, ANSI_uppers, 201);
CV_FIELD_AT(Tfixed_lang_details_rec32old, spare, 332);
CV_FIELD_AT(Tfixed_lang_details_rec32old, nome, 936);

// The code page an older record's 8-bit texts are in.
Cardinal OldRecordCodePage(Word win_codepage);

// charset and fontsize copied; the short-string name (at most 32 characters)
// decoded with code_page into fontname; the rest zero.
Tfixed_character_format_rec32 New_WinFontFromOldWin_Font(const Told_fixed_character_format_rec& old,
                                                         Cardinal code_page = kOldRecordFallbackCodePage);
Tfixed_lang_details32 LangDetNewFromOld(const Tfixed_lang_details_rec_old& old);
Tfixed_lang_details32 LangDetNewFromFirst32(const Tfixed_lang_details_rec32old& old);

// version: the format version found in the file (5: the first 32-bit form;
// 6, 7, 18: the current one; any other: recognised from the data).
bool Readfixed_lang_details_rec(TStream& stream, Tfixed_lang_details32& rec, Integer version);

// ---------------------------------------------------------------------------
// Text settings
//
// version 5: the first 32-bit language form (1040 bytes) then the rest of the
// current record (1988 bytes); 6, 7, 18: the current 3028 bytes; any other:
// the pre-32-bit record (2500 bytes: language 0, tag_treatment 632,
// must_use_Unicode 633, using_SGML 635, clear_default_markup 636,
// numbers_included 637, ignore_tags (12 units) 638, standard_markers
// (8 x 204 bytes) 662, a spare marker 2294), unless its language part turns
// out to be the first 32-bit form.

constexpr std::size_t kTextSettingsOldSize = 2500;
bool ReadInTextSettings(TStream& stream, TTextsett_rec32& rec, Integer version);

// ---------------------------------------------------------------------------
// Concordance settings
//
// versions 5, 6, 7, 18, 19: the current 2580 bytes; any other: the older
// 1368-byte record when its byte 1355 (saved_concrec_version_number) is
// below 3, else the current layout.  Below version 19 the colouring options
// become tags and words.

constexpr std::size_t kConcSettingsOldSize = 1368;
bool ReadInConcSettRec(TStream& stream, TConcSettingsRec32& rec, Integer version);
// The older record's byte image (at least 1368 bytes) in the current layout.
TConcSettingsRec32 ConcSettingsFromOld(const Byte* old);

// ---------------------------------------------------------------------------
// Keyword settings
//
// Version 4 (1212 bytes): language (pre-32-bit) 0, min_x2 (Single) 632,
// min_freq (16-bit) 636, max_wanted 640, source_text_running_words (two
// Integers) 644, source_text_filename (short string, 256 bytes) 652,
// ref_corpus_wordlist_filename (short string) 908, keyness_proc 1164,
// spare_display (6) 1165, exclude_negatives 1171, both_ways 1172,
// plot_computed 1173, links_computed 1174, max_kw_links 1176,
// multiple_source_texts 1180, full_lemma_processing 1181, spare Booleans
// 1182 and 1183, version_number 1184, spares 1188.
// Version 5's older form (2256 bytes): the same first 1188 bytes except
// min_LL_P_value at 632, unused short strings at 652 and 908 and
// handle_amount at 1172; then percent_little_wds_found_in_rc 1188, spares
// 1192, source_text_filename (261 UTF-16 units) 1212 and
// ref_corpus_wordlist_filename (261 units) 1734.

constexpr std::size_t kKeywordSettingsV4Size = 1212;
constexpr std::size_t kKeywordSettingsV5OldSize = 2256;

// old: the byte image of the record (kKeywordSettingsV4Size bytes).
CV_keywords_settings_type32 CV_keywords_settings_type32FromV4(const Byte* old);
// old: kKeywordSettingsV5OldSize bytes.
CV_keywords_settings_type32 CV_keywords_settings_type32FromV5OLd(const Byte* old);

// ---------------------------------------------------------------------------
// Relationship settings

struct TMutual_info_settings_old {
  Byte spare_stop = 0;
  Byte stop_at = 0;
  Byte omit_left_right_matches = 0;
  Byte omit_numbers = 0;
  Byte show_pairs_twice = 0;
  Byte recompute_total_tokens = 0;
  Byte two_way = 0;
  Byte spare7 = 0;
  Byte spare8 = 0;
  Byte pad_9[3] = {};
  Integer span = 0;
  Integer min_freq = 0;
  Single min_mutual_info = 0;
  Single max_percent = 0;
  SmallInt spare[2] = {};  // Tdouble_smallint_type
};
static_assert(sizeof(TMutual_info_settings_old) == 32);
CV_FIELD_AT(TMutual_info_settings_old, span, 12);
CV_FIELD_AT(TMutual_info_settings_old, min_freq, 16);
CV_FIELD_AT(TMutual_info_settings_old, min_mutual_info, 20);
CV_FIELD_AT(TMutual_info_settings_old, max_percent, 24);
CV_FIELD_AT(TMutual_info_settings_old, spare, 28);

constexpr Single kNoMinimum = -999999;

TMutual_info_settings32 TMutual_info_settings32FromOld(const TMutual_info_settings_old& old);
TMutual_info_settings_old TMutual_info_settingsOldFrom32(const TMutual_info_settings32& rec);
bool TMutual_info_settings32FromStream(TStream& stream, TMutual_info_settings32& rec);

// ---------------------------------------------------------------------------
// Relationship entries (in memory)

struct TMutualInfo_recOld {
  Integer n_files = 0, f1 = 0, f2 = 0, joint = 0, commonest_gap_size = 0;
  Single spareMI = 0, spareZ = 0, spareLL = 0;
  Single scores[6] = {};
  Cardinal w1 = 0, w2 = 0;
  void* p1 = nullptr;
  void* p2 = nullptr;
};

struct TMutualInfo_recFeb2016 {
  Integer n_files = 0, f1 = 0, f2 = 0, joint = 0, commonest_gap_size = 0;
  Single scores[kMutualInfoStatsCount] = {};  // one per TMutualInfoStats
  Byte reserved[36] = {};
  Cardinal w1 = 0, w2 = 0;
  void* p1 = nullptr;
  void* p2 = nullptr;
};

// The five counts, the six old scores into scores[0..5] (scores[6] zero), the
// words and pointers; the three spare scores are dropped.
TMutualInfo_recFeb2016 TMutual_info_Rec32FromOld(const TMutualInfo_recOld& old);

// ---------------------------------------------------------------------------
// Per-text statistics

struct TText_stats_rec {
  Integer n = 0;
  Single mean = 0;
  Single std_dev = 0;
};
static_assert(sizeof(TText_stats_rec) == 12);

struct Tone_text_stats_rec_old_base {
  TText_stats_rec text_info[5];
  Integer overall_token_count = 0;
  Integer stoplist_tokens_removed = 0;
  Integer stoplist_types_removed = 0;
  Integer numbers_removed = 0;
  Integer entries = 0;
  Integer tokenlimit = 0;
  Integer sum_of_running_words_used_in_list = 0;
  Byte TextualDateAndTimeArr[8] = {};
  Byte file_still_available = 0;
  Byte spare4[3] = {};
  Cardinal file_size = 0;
  TText_stats_rec type_token100;
  Integer word_lengths[51] = {};
  Integer filenum = 0;
  Integer foldernum = 0;
};
static_assert(sizeof(Tone_text_stats_rec_old_base) == 328);
CV_FIELD_AT(Tone_text_stats_rec_old_base, overall_token_count, 60);
CV_FIELD_AT(Tone_text_stats_rec_old_base, sum_of_running_words_used_in_list, 84);
CV_FIELD_AT(Tone_text_stats_rec_old_base, TextualDateAndTimeArr, 88);
CV_FIELD_AT(Tone_text_stats_rec_old_base, file_still_available, 96);
CV_FIELD_AT(Tone_text_stats_rec_old_base, file_size, 100);
CV_FIELD_AT(Tone_text_stats_rec_old_base, type_token100, 104);
CV_FIELD_AT(Tone_text_stats_rec_old_base, word_lengths, 116);
CV_FIELD_AT(Tone_text_stats_rec_old_base, filenum, 320);
CV_FIELD_AT(Tone_text_stats_rec_old_base, foldernum, 324);

struct Tone_text_stats_rec_old {
  Tone_text_stats_rec_old_base base;
  string filename;
};

// The statistics without the file name.
Tone_text_stats_rec_old_base OneTextStatsRecFromOld(const Tone_text_stats_rec_old& old);

// ---------------------------------------------------------------------------
// Column headings

constexpr Byte kOldHeadingSpan = 101;

// form 0: the oldest, 40-byte form; any other: the 60-byte form.  ok is true
// only when the whole stored heading arrived; otherwise the heading returned
// is all zero.
TGrid_head32 ReadOldGridHeadings(TStream& stream, Integer form, bool& ok);

}  // namespace cv
