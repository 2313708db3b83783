/*
 * Converts records stored in older layouts into the current in-memory records, mostly by decoding
 * fields at fixed byte offsets. Each reader resets its record, reads a prefix, and picks a layout
 * from a marker in it: a sign, a version byte or a few bytes that must be zero. When it picks the
 * larger form, it rewinds and rereads. Language details pass through LangDetNewFromOld or
 * LangDetNewFromFirst32, which the text and keyword converters reuse, and FixColours is applied
 * after the language and text-settings readers. The bool result reports whether every byte
 * arrived, but the record is still filled from what was read.
 */
#include "stored/convert_old_record_types.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/basic_types.h"
#include "core/my_types_mini.h"
#include "files/julian_date_routines.h"
#include "platform/coding.h"
#include "text/code_pages.h"

namespace cv {

namespace {

// Reads exactly n bytes; false (and the stream wherever the read left it)
// when fewer arrive.
bool ReadAll(TStream& stream, void* buffer, std::size_t n) {
  // Read returns the count it actually delivered, so a short file gives false rather than a partly
  // read buffer passing as complete.
  return stream.Read(buffer, static_cast<Int64>(n)) == static_cast<Int64>(n);
}

Integer I32(const Byte* p) { return static_cast<Integer>(DecodeFixed32(p)); }
SmallInt I16(const Byte* p) { return static_cast<SmallInt>(DecodeFixed16(p)); }
// The 64 bits are copied into the double unchanged, so whatever bit pattern was stored, including
// a NaN, comes back as it was.
double F64(const Byte* p) {
  const UInt64 bits = DecodeFixed64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The characters of a short string (length byte, then at most capacity
// characters), the length cut to the capacity.
std::string_view ShortStringBytes(const Byte* field, std::size_t capacity) {
  // Example: a length byte of 10 with capacity 5 gives 5 characters; if the third of those is a
  // zero byte, the view holds only 2.
  std::size_t len = field[0];
  if (len > capacity) len = capacity;
  std::size_t n = 0;
  while (n < len && field[1 + n] != 0) ++n;  // a zero ends the text early
  return std::string_view(reinterpret_cast<const char*>(field + 1), n);
}

// Decodes 8-bit text into a zero-terminated fixed array of `units` units,
// never splitting a surrogate pair at the cut.
template <std::size_t Units>
void PutDecoded(char16_t (&dst)[Units], std::string_view bytes, Cardinal code_page) {
  // Clearing first keeps the array zero-terminated and its tail free of old data, however short
  // the decoded text is.
  std::memset(dst, 0, sizeof dst);
  const string text = MultiByteToWide(code_page, bytes);
  // One unit is kept for the terminator. Example: 51 units and 60 decoded units give n = 50. If
  // unit 49 is a high surrogate, n drops to 49 so the pair is not split. This is checked only when
  // the text was actually cut.
  std::size_t n = text.size() < Units - 1 ? text.size() : Units - 1;
  if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  std::memcpy(dst, text.data(), n * sizeof(char16_t));
}

// The whole source array is copied, terminator or not; the static_assert stops a source larger
// than the destination from compiling, and units past B keep what dst already held.
template <std::size_t A, std::size_t B>
void CopyUnits(char16_t (&dst)[A], const char16_t (&src)[B]) {
  static_assert(A >= B);
  std::memcpy(dst, src, sizeof src);
}

// When the text and background colours are equal, the whole colour set is replaced by
// BogStandardColours, not just one entry.
void FixColours(Tfixed_lang_details32& rec) {
  TMyCanvasColourRec c;
  static_assert(sizeof(c) == sizeof(rec.cores));
  std::memcpy(&c, rec.cores, sizeof c);
  if (c[tct_text] == c[tct_background]) {
    c = BogStandardColours();
    std::memcpy(rec.cores, &c, sizeof c);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Chosen files
//
// Current stored form: the first 64 bytes of TChosenFile_BaseRec (FolderData
// 0, Zip_Num 4, Date 8, Size 16, Words 24, encrypted 28, spare_B 29, Wanted
// 32, KindOfFile 33, version 36, TextualDateAndTime 40, hits 48, spare 52, and
// four bytes of no meaning at 60), FolderData stored as -(FolderData + 1) so
// that it is always negative.  Older form (49 bytes): FolderData (not
// negative) 0, Zip_Num (16-bit) 4, Date 6, Size (32-bit) 14, Words 18,
// encrypted 22, Wanted 23, KindOfFile 24, 24 unused bytes.

bool TChosenFileRecFromStream(TStream& stream, TChosenFile_BaseRec& rec) {
  // Resetting means every field the older form lacks keeps its default.
  rec = TChosenFile_BaseRec();
  const Int64 start = stream.Position();
  Byte b[kChosenFileStoredSize] = {};
  // The 49-byte older prefix is read first. The current form stores FolderData as -(FolderData +
  // 1), so a negative first Integer identifies it: a stored -1 decodes to 0 and a stored -6 to 5.
  bool ok = ReadAll(stream, b, kChosenFileOldStoredSize);
  if (ok && I32(b) < 0) {
    // The buffer is cleared and the full 64 bytes are reread from the start, so ok now reflects
    // the second read.
    stream.SetPosition(start);
    std::memset(b, 0, sizeof b);
    ok = ReadAll(stream, b, kChosenFileStoredSize);
    // |FolderData| - 1, in 64 bits so that the lowest Integer does not wrap.
    rec.FolderData = static_cast<Integer>(-static_cast<Int64>(I32(b)) - 1);
    rec.Zip_Num = I32(b + 4);
    rec.Date = F64(b + 8);
    rec.Size = static_cast<Int64>(DecodeFixed64(b + 16));
    rec.Words = I32(b + 24);
    rec.encrypted = b[28];
    std::memcpy(rec.spare_B, b + 29, 3);
    rec.Wanted = b[32];
    rec.KindOfFile = b[33];
    rec.version = I32(b + 36);
    rec.TextualDateAndTime = F64(b + 40);
    rec.hits = I32(b + 48);
    std::memcpy(rec.spare, b + 52, 8);
  } else {
    rec.FolderData = I32(b);
    rec.Zip_Num = I16(b + 4);
    rec.Date = F64(b + 6);
    rec.Size = I32(b + 14);
    rec.Words = I32(b + 18);
    rec.encrypted = b[22];
    rec.Wanted = b[23];
    rec.KindOfFile = b[24];
  }
  // The older form carries no such field, so a zero value is derived from Date.
  if (rec.TextualDateAndTime == 0) rec.TextualDateAndTime = DateTimeToJulianAddingConst(rec.Date);
  return ok;
}

bool TChosenFileRecToStream(TStream& stream, const TChosenFile_BaseRec& rec) {
  // A negative FolderData would encode to a non-negative marker and be read back as the older
  // form, so it is refused before anything is written. Example: -1 would store 0.
  if (rec.FolderData < 0) return false;
  std::string b;
  // Done in 64 bits because FolderData = 2147483647 gives -(2147483647 + 1), which only fits an
  // Integer once negated.
  PutFixed32(b, static_cast<std::uint32_t>(static_cast<Integer>(-(static_cast<Int64>(rec.FolderData) + 1))));
  PutFixed32(b, static_cast<std::uint32_t>(rec.Zip_Num));
  UInt64 bits;
  std::memcpy(&bits, &rec.Date, 8);
  PutFixed64(b, bits);
  PutFixed64(b, static_cast<UInt64>(rec.Size));
  PutFixed32(b, static_cast<std::uint32_t>(rec.Words));
  PutFixed8(b, rec.encrypted);
  b.append(reinterpret_cast<const char*>(rec.spare_B), 3);
  PutFixed8(b, rec.Wanted);
  PutFixed8(b, rec.KindOfFile);
  // Two zero bytes bring the next field to offset 36, matching the reader's layout.
  b.append(2, '\0');
  PutFixed32(b, static_cast<std::uint32_t>(rec.version));
  std::memcpy(&bits, &rec.TextualDateAndTime, 8);
  PutFixed64(b, bits);
  PutFixed32(b, static_cast<std::uint32_t>(rec.hits));
  b.append(reinterpret_cast<const char*>(rec.spare), 8);
  // This brings the record to the 64 bytes that TChosenFileRecFromStream reads.
  b.append(4, '\0');  // the place of jump_to
  return stream.Write(b.data(), static_cast<Int64>(b.size())) == static_cast<Int64>(b.size());
}

// ---------------------------------------------------------------------------
// Extra statistics: current 40 bytes (total_bytes Int64 0, zips_added 8,
// version 12, spare 16); older 16 bytes (total_bytes as a 32-bit Integer 0,
// zips_added 4, version 8, an Integer below 2 at 12).

bool ExtraStatsRecFromStream(TStream& stream, TFileInfoExtraStatsRec& rec) {
  // Up to 40 bytes: 16 are read first, and the rest only when the current form is found.
  rec = TFileInfoExtraStatsRec();
  Byte b[40] = {};
  // On a short read the record is still filled from the bytes that did arrive, the rest being
  // zero, but false is returned.
  if (!ReadAll(stream, b, 16)) {
    rec.total_bytes = I32(b);
    rec.zips_added = I32(b + 4);
    rec.version = I32(b + 8);
    return false;
  }
  // Offset 12 is version in the current form but an Integer below 2 in the older one, so 2 or more
  // selects the 40-byte form, reread from its start.
  if (I32(b + 12) >= 2) {
    stream.Seek(-16, TSeekOrigin::soCurrent);
    std::memset(b, 0, sizeof b);
    const bool ok = ReadAll(stream, b, 40);
    rec.total_bytes = static_cast<Int64>(DecodeFixed64(b));
    rec.zips_added = I32(b + 8);
    rec.version = I32(b + 12);
    std::memcpy(rec.spare, b + 16, sizeof rec.spare);
    return ok;
  }
  rec.total_bytes = I32(b);
  rec.zips_added = I32(b + 4);
  rec.version = I32(b + 8);
  return true;
}

// ---------------------------------------------------------------------------
// Language details

Cardinal OldRecordCodePage(Word win_codepage) {
  // A code page of 0 or 1, or one that is not supported, falls back to kOldRecordFallbackCodePage.
  return win_codepage > 1 && IsSupportedCodePage(win_codepage) ? win_codepage : kOldRecordFallbackCodePage;
}

Tfixed_character_format_rec32 New_WinFontFromOldWin_Font(const Told_fixed_character_format_rec& old,
                                                         Cardinal code_page) {
  Tfixed_character_format_rec32 rec;
  rec.charset = old.charset_old;
  rec.fontsize = old.fontsize_old;
  const auto* name = reinterpret_cast<const Byte*>(old.fontname_old);
  // The capacity is one less than the field because the field's first byte holds the length.
  PutDecoded(rec.fontname, ShortStringBytes(name, sizeof old.fontname_old - 1), code_page);
  return rec;
}

Tfixed_lang_details32 LangDetNewFromOld(const Tfixed_lang_details_rec_old& old) {
  Tfixed_lang_details32 rec;
  const Cardinal cp = OldRecordCodePage(old.win_codepage);
  rec.allow_middles_at_right = old.allow_middles_at_right;
  rec.allow_middles_at_left = old.allow_middles_at_left;
  rec.lcid = old.lcid;
  rec.old_win_font = old.old_win_font;
  rec.new_win_font = New_WinFontFromOldWin_Font(old.old_win_font, cp);
  rec.preference = old.preference;
  rec.custom_language = old.custom_language;
  rec.hyphen_breaks_word = old.hyphen_breaks_word;
  rec.win_codepage = old.win_codepage;
  rec.dos_codepage = old.dos_codepage;
  // Every byte above the space, in order; the others are gaps.
  std::string letters;
  for (Byte c : old.old_allowable_middle_letters)
    if (c > 32) letters.push_back(static_cast<char>(c));
  const string wide = MultiByteToWide(cp, letters);
  // At most 11 units are copied. A high surrogate in unit 10 is dropped only when the text goes on
  // past it, so a pair is never split at the cut.
  std::size_t n = wide.size() < 11 ? wide.size() : 11;
  if (n == 11 && wide.size() > 11 && wide[10] >= 0xD800 && wide[10] <= 0xDBFF) --n;
  std::memcpy(rec.allowable_middle_letters, wide.data(), n * sizeof(char16_t));
  PutDecoded(rec.nome, ShortStringBytes(old.nome, sizeof old.nome - 1), cp);
  return rec;
}

Tfixed_lang_details32 LangDetNewFromFirst32(const Tfixed_lang_details_rec32old& old) {
  Tfixed_lang_details32 rec;
  rec.allow_middles_at_right = old.allow_middles_at_right;
  rec.allow_middles_at_left = old.allow_middles_at_left;
  rec.is_32_version = old.is_32_version;
  rec.lcid = old.lcid;
  rec.preference = old.preference;
  rec.custom_language = old.custom_language;
  rec.hyphen_breaks_word = old.hyphen_breaks_word;
  rec.win_codepage = old.win_codepage;
  rec.dos_codepage = old.dos_codepage;
  // Both strings are copied raw from the first 32-bit form without re-decoding.
  CopyUnits(rec.allowable_middle_letters, old.allowable_middle_letters);
  CopyUnits(rec.nome, old.nome);
  rec.nome[50] = 0;  // a converted name always ends within its field
  // The new font is rebuilt from the old one, decoded with the record's code page.
  rec.new_win_font = New_WinFontFromOldWin_Font(old.old_win_font, OldRecordCodePage(old.win_codepage));
  return rec;
}

bool Readfixed_lang_details_rec(TStream& stream, Tfixed_lang_details32& rec, Integer version) {
  rec = Tfixed_lang_details32();
  bool ok = false;
  bool first32 = version == 5;
  // Versions 6, 7 and 18 store the current layout as it is.
  if (version == 6 || version == 7 || version == 18) {
    ok = ReadAll(stream, &rec, sizeof rec);
  } else {
    if (!first32) {
      Byte head[3] = {};
      // Byte 2 is peeked, and the stream is rewound by the count actually read, so the chosen
      // reader starts at the record's beginning even after a short read.
      const Int64 got = stream.Read(head, 3);
      stream.Seek(-got, TSeekOrigin::soCurrent);
      if (got < 3) return false;
      first32 = head[2] != 0;
    }
    if (first32) {
      Tfixed_lang_details_rec32old old;
      ok = ReadAll(stream, &old, sizeof old);
      if (ok) rec = LangDetNewFromFirst32(old);
    } else {
      Tfixed_lang_details_rec_old old;
      ok = ReadAll(stream, &old, sizeof old);
      if (ok) rec = LangDetNewFromOld(old);
    }
  }
  // This runs even when the read failed, on whatever the record was left holding.
  FixColours(rec);
  return ok;
}

// ---------------------------------------------------------------------------
// Text settings

namespace {

void FinishTextSettings(TTextsett_rec32& rec) {
  FixColours(rec.language_info);
  // The second standard marker is processed automatically exactly when its
  // text is "auto".
  TText_segment_rec& m = rec.standard_markers[1];
  m.auto_process = FixedText(m.marker) == u"auto" ? 1 : 0;
}

// Only the language part differs from the current layout. The 1988 bytes after it are read
// straight into the record, so a change in TTextsett_rec32's size stops the static_assert from
// compiling.
bool ReadTextSettingsFirst32(TStream& stream, TTextsett_rec32& rec) {
  Tfixed_lang_details_rec32old lang;
  if (!ReadAll(stream, &lang, sizeof lang)) return false;
  rec.language_info = LangDetNewFromFirst32(lang);
  constexpr std::size_t kRest = sizeof(TTextsett_rec32) - sizeof(Tfixed_lang_details32);
  static_assert(kRest == 1988);
  return ReadAll(stream, reinterpret_cast<Byte*>(&rec) + sizeof(Tfixed_lang_details32), kRest);
}

}  // namespace

bool ReadInTextSettings(TStream& stream, TTextsett_rec32& rec, Integer version) {
  rec = TTextsett_rec32();
  bool ok = false;
  if (version == 5) {
    ok = ReadTextSettingsFirst32(stream, rec);
  } else if (version == 6 || version == 7 || version == 18) {
    ok = ReadAll(stream, &rec, sizeof rec);
  } else {
    const Int64 start = stream.Position();
    Byte b[kTextSettingsOldSize] = {};
    ok = ReadAll(stream, b, sizeof b);
    // A non-zero byte 2 with bytes 73, 74, 84 and 85 all zero is taken as the first 32-bit form,
    // which is reread from the start into a fresh record.
    if (ok && b[2] != 0 && b[73] == 0 && b[74] == 0 && b[84] == 0 && b[85] == 0) {
      // Really the first 32-bit form.
      stream.SetPosition(start);
      rec = TTextsett_rec32();
      ok = ReadTextSettingsFirst32(stream, rec);
    } else if (ok) {
      Tfixed_lang_details_rec_old lang;
      std::memcpy(&lang, b, sizeof lang);
      rec.language_info = LangDetNewFromOld(lang);
      // The older layout keeps its flags at 632 and 635 to 637. Bytes 633 and 634 are not copied.
      rec.tag_treatment_computing = b[632];
      rec.using_SGML = b[635];
      rec.clear_default_markup = b[636];
      rec.numbers_included = b[637];
      // There are twelve 16-bit units starting at offset 638, so 24 bytes end at 662, where the
      // markers begin.
      for (int i = 0; i < 12; ++i) rec.ignore_tags[i] = static_cast<char16_t>(DecodeFixed16(b + 638 + 2 * i));
      static_assert(sizeof(rec.standard_markers) == 8 * 204);
      // The eight marker records are copied raw, 204 bytes each.
      std::memcpy(rec.standard_markers, b + 662, sizeof rec.standard_markers);
    }
  }
  // It runs on every path, including a failed read, so the colours and the auto flag are always
  // settled.
  FinishTextSettings(rec);
  return ok;
}

// ---------------------------------------------------------------------------
// Concordance settings

TConcSettingsRec32 ConcSettingsFromOld(const Byte* b) {
  TConcSettingsRec32 rec;
  // Each word field is 81 16-bit units, 162 bytes, which is why the four fields sit 162 bytes
  // apart.
  auto words = [&](char16_t* dst, std::size_t at) {
    for (int i = 0; i < 81; ++i) dst[i] = static_cast<char16_t>(DecodeFixed16(b + at + 2 * i));
  };
  words(rec.concordance_word, 0);
  words(rec.exclusion_word, 162);
  words(rec.spare_tag_context_word, 324);
  words(rec.concordance_context_word, 486);
  rec.entries_wanted_per_sw = I32(b + 648);
  rec.entries = I32(b + 652);
  rec.original_entries = I32(b + 656);
  rec.run_words_processed = I32(b + 660);
  // Offsets 664 to 1295 of the older layout are not carried over.
  rec.colloc_horizons.to_left = I16(b + 1296);
  rec.colloc_horizons.to_right = I16(b + 1298);
  rec.context_horizons.to_left = I16(b + 1300);
  rec.context_horizons.to_right = I16(b + 1302);
  static_assert(sizeof(rec.cluster_settings) == 10);
  std::memcpy(&rec.cluster_settings, b + 1304, 10);
  rec.spare_text_format = b[1314];
  rec.spare_plot_computed = b[1315];
  rec.spare_Clusters_computed = b[1316];
  rec.spare_Patterns_computed = b[1317];
  rec.spare_collocates_computed = b[1318];
  rec.show_tag_descriptions = b[1320];
  rec.spare_Association_computed = b[1321];
  // The older byte has the opposite sense, so a zero there turns percentages on.
  rec.show_percents_not_raw_numbers = b[1322] ? 0 : 1;
  rec.collocates_use_stoplist = b[1323];
  rec.file_based = b[1324];
  rec.blanking = b[1325];
  rec.with_collocates = b[1326];
  rec.with_exclusion = b[1327];
  rec.with_context = b[1328];
  rec.collocates_stop_at = b[1329];
  rec.min_coll_len = b[1330];
  rec.characters_to_save_on_disk = DecodeFixed16(b + 1332);
  rec.min_coll_freq = DecodeFixed16(b + 1334);
  rec.conc_display_setting = b[1336];
  std::memcpy(rec.TrebleSort, b + 1337, 3);
  static_assert(sizeof(rec.sort_features) == 9);
  std::memcpy(&rec.sort_features, b + 1340, 9);
  rec.context_stop_at = b[1349];
  rec.cluster_n_min = I16(b + 1350);
  rec.cluster_n_max = I16(b + 1352);
  rec.spare_RelationshipsProc = b[1354];
  rec.saved_concrec_version_number = b[1355];
  rec.tags_to_show_in_context = b[1356];
  rec.min_colloc_texts = b[1357];
  rec.hideOptions = b[1358];
  rec.ignore_conc_text_stats = b[1359];
  rec.show_full_filename_path = b[1360];
  rec.skip_punctuation = b[1361];
  rec.merge_sws_for_collocs = b[1362];
  return rec;
}

bool ReadInConcSettRec(TStream& stream, TConcSettingsRec32& rec, Integer version) {
  rec = TConcSettingsRec32();
  bool ok = false;
  if (version == 5 || version == 6 || version == 7 || version == 18 || version == 19) {
    ok = ReadAll(stream, &rec, sizeof rec);
  } else {
    Byte b[kConcSettingsOldSize] = {};
    ok = ReadAll(stream, b, sizeof b);
    // In the older layout, byte 1355 is saved_concrec_version_number. A value of 3 or more means
    // the bytes are really the current record, which is rewound and read whole.
    if (ok && b[1355] < 3) {
      rec = ConcSettingsFromOld(b);
    } else if (ok) {
      stream.Seek(-static_cast<Int64>(sizeof b), TSeekOrigin::soCurrent);
      ok = ReadAll(stream, &rec, sizeof rec);
    }
  }
  // Records before version 19 get colouring of tags and words switched on, whatever the stream
  // held.
  if (version < 19)
    rec.conc_colouring_options = static_cast<Byte>((1u << conc_colour_tags) | (1u << conc_colour_words));
  return ok;
}

// ---------------------------------------------------------------------------
// Keyword settings

namespace {

// The part both older keyword layouts share.
CV_keywords_settings_type32 KeywordSettingsCommon(const Byte* b) {
  // Offsets 1171 to 1184 are shared by both older keyword layouts; fields they lack keep their
  // defaults.
  CV_keywords_settings_type32 rec;
  Tfixed_lang_details_rec_old lang;
  std::memcpy(&lang, b, sizeof lang);
  rec.settings_language = LangDetNewFromOld(lang);
  rec.min_freq = I16(b + 636);
  rec.max_wanted = I32(b + 640);
  rec.source_text_running_words[0] = I32(b + 644);
  rec.source_text_running_words[1] = I32(b + 648);
  rec.exclude_negatives = b[1171];
  rec.plot_computed = b[1173];
  rec.links_computed = b[1174];
  rec.links_max_min.max_links = I32(b + 1176);
  rec.multiple_source_texts = b[1180];
  rec.full_lemma_processing = b[1181];
  rec.version_number = I32(b + 1184);
  return rec;
}

Single F32(const Byte* p) {
  const std::uint32_t bits = DecodeFixed32(p);
  Single f;
  // The four bytes are copied as a bit pattern, not converted from an integer.
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

CV_keywords_settings_type32 CV_keywords_settings_type32FromV4(const Byte* b) {
  CV_keywords_settings_type32 rec = KeywordSettingsCommon(b);
  // The 16-bit value at offset 50 selects the code page used to decode both file names.
  rec.min_LL_P_value = F32(b + 632);  // min_x2
  const Cardinal cp = OldRecordCodePage(DecodeFixed16(b + 50));
  // Each name is a 256-byte short string, a length byte and 255 characters, at 652 and at 908.
  PutDecoded(rec.source_text_filename, ShortStringBytes(b + 652, 255), cp);
  PutDecoded(rec.ref_corpus_wordlist_filename, ShortStringBytes(b + 908, 255), cp);
  return rec;
}

CV_keywords_settings_type32 CV_keywords_settings_type32FromV5OLd(const Byte* b) {
  CV_keywords_settings_type32 rec = KeywordSettingsCommon(b);
  rec.min_LL_P_value = F32(b + 632);
  rec.handle_amount = b[1172];
  rec.percent_little_wds_found_in_rc = I32(b + 1188);
  // Both names are 261 raw 16-bit units. The last unit is then forced to 0 so each name ends
  // within its field.
  for (int i = 0; i < 261; ++i) {
    rec.source_text_filename[i] = static_cast<char16_t>(DecodeFixed16(b + 1212 + 2 * i));
    rec.ref_corpus_wordlist_filename[i] = static_cast<char16_t>(DecodeFixed16(b + 1734 + 2 * i));
  }
  rec.source_text_filename[260] = 0;
  rec.ref_corpus_wordlist_filename[260] = 0;
  // This layout has no link thresholds, so fixed values are set.
  rec.links_max_min.min_cluster_freq = 3;
  rec.links_max_min.min_linked_KW_types = 1;
  rec.links_max_min.min_strength = 3;
  rec.links_max_min.min_span = 1;
  rec.links_max_min.max_span = 5;
  return rec;
}

// ---------------------------------------------------------------------------
// Relationship settings

TMutual_info_settings32 TMutual_info_settings32FromOld(const TMutual_info_settings_old& old) {
  TMutual_info_settings32 rec;
  rec.stop_at = old.stop_at;
  rec.omit_left_right_matches = old.omit_left_right_matches;
  rec.omit_numbers = old.omit_numbers;
  rec.show_pairs_twice = old.show_pairs_twice;
  rec.recompute_total_tokens = old.recompute_total_tokens;
  rec.two_way = old.two_way;
  rec.MI_span = old.span;
  rec.MI_min_freq = old.min_freq;
  rec.MI_max_percent = old.max_percent;
  // Every minimum starts as kNoMinimum, and only the mutual-information one comes from the older
  // record.
  for (Single& m : rec.minima) m = kNoMinimum;
  rec.minima[MI_MI] = old.min_mutual_info;
  rec.MI_min_texts = 1;
  return rec;
}

// Only the fields the older record can hold are copied back; the other minima and MI_min_texts are
// dropped.
TMutual_info_settings_old TMutual_info_settingsOldFrom32(const TMutual_info_settings32& rec) {
  TMutual_info_settings_old old;
  old.stop_at = rec.stop_at;
  old.omit_left_right_matches = rec.omit_left_right_matches;
  old.omit_numbers = rec.omit_numbers;
  old.show_pairs_twice = rec.show_pairs_twice;
  old.recompute_total_tokens = rec.recompute_total_tokens;
  old.two_way = rec.two_way;
  old.span = rec.MI_span;
  old.min_freq = rec.MI_min_freq;
  old.min_mutual_info = rec.minima[MI_MI];
  old.max_percent = rec.MI_max_percent;
  return old;
}

bool TMutual_info_settings32FromStream(TStream& stream, TMutual_info_settings32& rec) {
  rec = TMutual_info_settings32();
  TMutual_info_settings_old old;
  if (!ReadAll(stream, &old, sizeof old)) return false;
  // A spare_stop of 6 or more marks the current layout, which is read whole from the same start.
  if (old.spare_stop >= 6) {
    stream.Seek(-static_cast<Int64>(sizeof old), TSeekOrigin::soCurrent);
    return ReadAll(stream, &rec, sizeof rec);
  }
  rec = TMutual_info_settings32FromOld(old);
  return true;
}

// ---------------------------------------------------------------------------
// Relationship entries and per-text statistics

TMutualInfo_recFeb2016 TMutual_info_Rec32FromOld(const TMutualInfo_recOld& old) {
  TMutualInfo_recFeb2016 rec;
  rec.n_files = old.n_files;
  rec.f1 = old.f1;
  rec.f2 = old.f2;
  rec.joint = old.joint;
  rec.commonest_gap_size = old.commonest_gap_size;
  // The first six scores are copied; any further scores keep their defaults.
  for (int i = 0; i < 6; ++i) rec.scores[i] = old.scores[i];
  rec.w1 = old.w1;
  rec.w2 = old.w2;
  rec.p1 = old.p1;
  rec.p2 = old.p2;
  return rec;
}

// Only the base part of the older record is kept.
Tone_text_stats_rec_old_base OneTextStatsRecFromOld(const Tone_text_stats_rec_old& old) { return old.base; }

// ---------------------------------------------------------------------------
// Column headings: alignment 0, typefaces 1, editable 2, minimum (Single) 3,
// decimals 7, TextColour 8, background 12, allow_case_change 16,
// extra_computed 17, numerical 18, visible 19, original_column (16-bit) 20,
// pixel_width96 (16-bit) 22, output_case 24, SpareB4 25,
// may_have_old_data_unsafe 26, previous_decimals 27, wordwrap 28,
// has_custom_heading 29, percent_data 30, version 31, HelpContext 32,
// localization_number 36, column_data (five Integers) 40; the oldest form
// ends at 40.

TGrid_head32 ReadOldGridHeadings(TStream& stream, Integer form, bool& ok) {
  // Form 0 is the oldest 40-byte layout without column_data; every other form is 60 bytes.
  const std::size_t size = form == 0 ? 40 : 60;
  Byte b[60] = {};
  ok = ReadAll(stream, b, size);
  TGrid_head32 h;
  // On a short read the default heading is returned, and ok carries the failure.
  if (!ok) return h;
  h.alignment = b[0];
  h.typefaces = b[1];
  h.editable = b[2];
  // Bytes 3 to 6 hold an unaligned Single, decoded as a bit pattern. The colours at 8 and 12 and
  // the bytes at 25 and 26 are not carried over.
  const std::uint32_t min_bits = DecodeFixed32(b + 3);
  std::memcpy(&h.minimum, &min_bits, 4);
  h.decimals = b[7];
  h.allow_case_change = b[16] != 0;
  h.extra_computed = b[17] != 0;
  h.numerical = b[18] != 0;
  h.heading_visible = b[19] != 0;
  h.original_column = I16(b + 20);
  h.pixel_width96 = I16(b + 22);
  h.output_case = b[24];
  h.previous_decimals = b[27];
  h.wordwrap = b[28] != 0;
  h.has_custom_heading = b[29] != 0;
  h.percent_data = b[30] != 0;
  h.version = b[31];
  h.HelpContext = I32(b + 32);
  h.localization_number = I32(b + 36);
  if (size == 60)
    for (int i = 0; i < 5; ++i) h.column_data[i] = I32(b + 40 + 4 * i);
  // Older headings carry no span, so kOldHeadingSpan is set in every case.
  h.span = kOldHeadingSpan;
  return h;
}

}  // namespace cv
