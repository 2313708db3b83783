/*
 * Checks the translatable tables and the option conversions of stored/wdef_vocabulary. The tables
 * are indexed by enum and answer with the source English text. After LoadCatalogueFromBytes or
 * LoadCatalogue they answer from the loaded catalogue, and ResetCatalogue returns them to English.
 * The fixture resets after each test so a loaded catalogue cannot leak into the next. Other tests
 * cover constant tables and sets, enum-to-text and enum-to-number conversions, span clamping,
 * option toggles, time-remaining text built from the global start time, and statistics added up in
 * global records.
 */
#include "stored/wdef_vocabulary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/coding.h"
#include "search/search_engines.h"

namespace cv {
namespace {

// A .mo image holding (msgid, translation) pairs.
std::string BuildMo(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Layout: a 28-byte header, n (length, offset) pairs for the originals, n more for the
  // translations, then all the strings. "at" is where the string data starts.
  const auto n = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t originals = 28, translations = originals + 8 * n, at = translations + 8 * n;
  std::string head, ids, trs, strings;
  for (const auto& e : entries) {
    PutFixed32(ids, static_cast<std::uint32_t>(e.first.size()));
    // Offsets count from the start of the image. Each string is stored with a trailing NUL, but
    // its recorded length leaves the NUL out.
    PutFixed32(ids, at + static_cast<std::uint32_t>(strings.size()));
    strings += e.first + '\0';
  }
  for (const auto& e : entries) {
    PutFixed32(trs, static_cast<std::uint32_t>(e.second.size()));
    PutFixed32(trs, at + static_cast<std::uint32_t>(strings.size()));
    strings += e.second + '\0';
  }
  // Seven header words: the magic number, revision 0, the count, the two table offsets, and a
  // hash-table size and offset of 0, so no hash table is written.
  for (std::uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) PutFixed32(head, v);
  return head + ids + trs + strings;
}

class Vocabulary : public ::testing::Test {
 protected:
  // Resetting here stops a catalogue loaded by one test from changing the English expectations of
  // the next.
  void TearDown() override { ResetCatalogue(); }
};

TEST_F(Vocabulary, TablesFollowTheCatalogue) {
  EXPECT_EQ(list_type_as_string[lt_word_list], u"Word list");
  EXPECT_EQ(list_type_as_string[lt_aligner_plaintext_list], u"Text List");
  EXPECT_EQ(list_type_as_string[lt_sorting], u"Sort");
  EXPECT_EQ(list_type_as_string[lt_none_in_use], u"");
  for (int spare = lt_boll; spare <= lt_bol7; ++spare) EXPECT_EQ(list_type_as_string[spare], u"") << spare;
  // Indexes outside the table, at -1 or at the count, give an empty string rather than failing.
  EXPECT_EQ(list_type_as_string[-1], u"");
  EXPECT_EQ(list_type_as_string[kCorvaneListCount], u"");
  EXPECT_EQ(sort_str_arr[cs_left5], u"L5");
  EXPECT_EQ(sort_str_arr[cs_centre], u"Centre");
  EXPECT_EQ(sort_str_arr[cs_byte_position], u"position in file");
  EXPECT_EQ(TBaseDescriptivesStrings[gc_sd], u"Sd.");
  EXPECT_EQ(Format(TBaseDescriptivesStrings[gc_12], {12, 12}), u"12/12");
  EXPECT_EQ(TimeLinePlotbaseStr[tlpb_datafield], u"data field");
  EXPECT_EQ(TimeLinePlotbaseStr[tlpb_spare], u"spare");

  // The entry with an empty msgid is the catalogue header, which declares the strings as UTF-8.
  ASSERT_TRUE(LoadCatalogueFromBytes(BuildMo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                              {"Word list", "Lista de palavras"},
                                              {"Centre", "Centro"},
                                              {"~ %ds to go", "~ faltam %ds"},
                                              {"<Enter>", "<Entrar>"}})));
  EXPECT_EQ(list_type_as_string[lt_word_list], u"Lista de palavras");
  EXPECT_EQ(list_type_as_string[lt_none_in_use], u"");
  EXPECT_EQ(sort_str_arr[cs_centre], u"Centro");
  EXPECT_EQ(ConcordanceSpanStr(span_Centre), u"Centro");
  // Durations are given in days, so 45 seconds is 45/86400.
  EXPECT_EQ(TimeRemainingText(45.0 / 86400), u"~ faltam 45s");
  // The line-break marker itself is translated: once loaded, "<Entrar>" stands for CRLF. After the
  // reset it is ordinary text again.
  EXPECT_EQ(EncodedCRLFTAB(u"a<Entrar>b"), u"a\r\nb");
  EXPECT_EQ(EncodedCRLFTABToReadableStr(u"a\r\nb"), u"a<Entrar>b");
  ResetCatalogue();
  EXPECT_EQ(list_type_as_string[lt_word_list], u"Word list");
  EXPECT_EQ(EncodedCRLFTAB(u"a<Entrar>b"), u"a<Entrar>b");
}

// Filled in by scripts/check_catalogue.sh: a catalogue that xgettext made
// from the sources, every translation bracketed.  Every text of the tables
// must be in it.
TEST_F(Vocabulary, EveryTableTextIsExtracted) {
  const char* mo = std::getenv("CV_PSEUDO_CATALOGUE");
  // The catalogue path comes only from the environment, so ordinary runs skip this test.
  if (!mo) GTEST_SKIP() << "run by scripts/check_catalogue.sh";
  ASSERT_TRUE(LoadCatalogue(mo));
  // The pseudo-catalogue brackets every translation, so a text left unbracketed was not extracted
  // from the sources.
  auto bracketed = [](const string& s) { return s.size() > 2 && s.front() == u'[' && s.back() == u']'; };
  // Slots with an empty msgid, such as the spare list types, have nothing to extract and are
  // skipped.
  for (int i = 0; i < kCorvaneListCount; ++i)
    if (*list_type_as_string.msgid(i)) {
      EXPECT_TRUE(bracketed(list_type_as_string[i])) << i;
    }
  for (int i = 0; i < kConcordanceSortCount; ++i) EXPECT_TRUE(bracketed(sort_str_arr[i])) << i;
  for (int i = 0; i < kBaseDescriptivesCount; ++i) EXPECT_TRUE(bracketed(TBaseDescriptivesStrings[i])) << i;
  for (int i = 0; i < kTimeLinePlotbaseCount; ++i) EXPECT_TRUE(bracketed(TimeLinePlotbaseStr[i])) << i;
  for (auto m : {MI_Dice, MI_MI, MI_MI3, MI_Z, MI_log_likelihood, MI_T_Score, MI_Log_Ratio})
    EXPECT_TRUE(bracketed(MutualInfoChoices(m))) << int(m);
  // The nested brackets show the text is put together from two separately translated pieces.
  EXPECT_EQ(CaseSensitivityToStr(cs_anyhow), u"[NOT ([case sensitive])]");
  EXPECT_EQ(WordListTagTreatmentToString(wltt_tags_as_suffix), u"[tags as [suffix] to words]");
  EXPECT_EQ(StringToWordListTagTreatment(u"[tags as [suffix] to words]"), wltt_tags_as_suffix);
  EXPECT_EQ(Type_Mode_Str(editing_data), u"[Edit]");
  // Only the side letter is translated; the distance is added as a number.
  EXPECT_EQ(ConcordanceSpanStr(49), u"[L]1");
  EXPECT_EQ(TimeRemainingText(90.0 / 86400), u"[~ 1m to go]");
}

TEST(VocabularyConstants, ThresholdsSetsAndCodePages) {
  EXPECT_EQ(progress_show_in_Shell_thresholds[lt_word_list], 80000);
  EXPECT_EQ(progress_show_in_Shell_thresholds[lt_clumps_as_word_list], 1000);
  EXPECT_EQ(progress_show_in_Shell_thresholds[lt_relationship_list], 1000);
  EXPECT_EQ(progress_show_in_Shell_thresholds[lt_sorting], MaxInt);
  EXPECT_EQ(progress_show_in_Shell_thresholds[lT_chargram_pattern_list], MaxInt);
  // The stored bytes of the two list-type sets and the menu set.
  const std::array<Byte, 6> saveable{0x17, 0x04, 0xE8, 0x70, 0x06, 0x00};
  const std::array<Byte, 6> lemmatisable{0x33, 0xB8, 0x81, 0x01, 0x06, 0x00};
  EXPECT_EQ(SaveableListTypes.bytes, saveable);
  EXPECT_EQ(LemmatisableListTypes.bytes, lemmatisable);
  EXPECT_FALSE(SaveableListTypes.Has(-1));
  EXPECT_FALSE(SaveableListTypes.Has(43));
  int checkable = 0;
  // Counts membership across every menu command.
  for (int m = 0; m < kMenuCommandCount; ++m) checkable += CheckableMenuItems.Has(m);
  EXPECT_EQ(checkable, 22);
  EXPECT_TRUE(CheckableMenuItems.Has(223));
  EXPECT_FALSE(CheckableMenuItems.Has(222));
  // Byte 27 holds commands 216-223, lowest bit first. 0xB8 sets bits 3, 4, 5 and 7.
  EXPECT_EQ(CheckableMenuItems.bytes[27], 0xB8);  // 219, 220, 221, 223
  EXPECT_EQ(win_codepages[_874_Thai], 874);
  EXPECT_EQ(win_codepages[_950TradChineseBig5], 950);
  EXPECT_EQ(maths_functions[mf_pi], u"(pi)");
  EXPECT_EQ(maths_functions[mf_Absolute], u"Abs");
  EXPECT_EQ(default_tag_translation_starter, u'&');
  EXPECT_EQ(default_tag_switch_off, u'/');
  EXPECT_TRUE(whole_word_search && mask_wanted && autosearch_confirm);
  EXPECT_FALSE(reverse_sorting || digraph_sorting || indexing_wordlist || go_now || no_check_exit);
  EXPECT_EQ(Global_StringToDateTimeFormat.ShortDateFormat, u"dd/mm/yyyy");
  EXPECT_EQ(Global_StringToDateTimeFormat.LongTimeFormat, u"hh:nn:ss");
}

TEST(VocabularyConversions, OptionTextsAndNumbers) {
  const struct {
    int v;
    const char16_t* text;
  } spans[] = {{0, u"L50"}, {45, u"L5"}, {49, u"L1"}, {50, u"Centre"}, {51, u"R1"},
               {100, u"R50"}, {101, u"Centre"}, {255, u"Centre"}};
  for (const auto& s : spans) EXPECT_EQ(ConcordanceSpanStr(static_cast<Byte>(s.v)), s.text) << s.v;

  EXPECT_EQ(CaseSensitivityToStr(cs_sensitive), u"case sensitive");
  EXPECT_EQ(CaseSensitivityToStr(cs_anyhow), u"NOT (case sensitive)");
  EXPECT_EQ(WordListTagTreatmentToString(wltt_tags_as_prefix), u"tags as prefix to words");
  EXPECT_EQ(StringToWordListTagTreatment(u"tags only, no words"), wltt_list_tags_only);
  // Text matching is case-sensitive, and unknown text gives wltt_none.
  EXPECT_EQ(StringToWordListTagTreatment(u"Tags only, no words"), wltt_none);
  EXPECT_EQ(StringToWordListTagTreatment(u"tags as suffix to words"), wltt_tags_as_suffix);
  EXPECT_EQ(MutualInfoChoices(MI_Log_Ratio), u"Log ratio");
  // Out-of-range enum values give an empty text for the measures but "Edit" for the key-press
  // mode.
  EXPECT_EQ(MutualInfoChoices(static_cast<TMutualInfoStats>(7)), u"");
  EXPECT_EQ(Type_Mode_Str(typing_in), u"Type-in");
  EXPECT_EQ(Type_Mode_Str(static_cast<TKeyPressMode>(9)), u"Edit");
  EXPECT_EQ(BooleanToCaseSensitivity(true), cs_sensitive);
  EXPECT_FALSE(CaseSensitivityToBoolean(cs_anyhow));
  EXPECT_EQ(SortSpanFromSort(cs_left5), span_L05);
  EXPECT_EQ(SortSpanFromSort(cs_right5), span_R05);
  std::array<Tconcordance_sort_type, 3> sorts{cs_set, cs_set, cs_set};
  SetConcSortToDefault(sorts);
  EXPECT_EQ(sorts, (std::array<Tconcordance_sort_type, 3>{cs_left1, cs_right1, cs_right1}));

  EXPECT_EQ(WLTagTreatment_optionsToTagnumber(wltt_list_tags_only), 223);
  EXPECT_EQ(Conc_TagHide_optionsToTagnumber(hide_section_tags), 121);
  EXPECT_EQ(ConcColouring_OptionsToTagnumber(conc_colour_ends), -1);
  EXPECT_EQ(Conc_display_optionsToTagnumber(conc_tag_string_only), 112);
  EXPECT_EQ(Conc_display_optionsToTagnumber(conc_cut_spaces), -1);
  EXPECT_EQ(TagToMatchAction(157), delete_non_matches);
  EXPECT_EQ(TagToMatchAction(158), match_now);

  // Index 0 is padding. Numbers 1-12 repeat the pattern and, or, or among the incluir types, 13 is
  // excluir_and, and 14-28 are all excluir_or.
  const text_select_type at_all[29] = {
      excluir_or /*0: not an entry*/, incluir_and, incluir_or, incluir_or, incluir_and, incluir_or, incluir_or,
      incluir_and, incluir_or, incluir_or, incluir_and, incluir_or, incluir_or, excluir_and, excluir_or,
      excluir_or, excluir_or, excluir_or, excluir_or, excluir_or, excluir_or, excluir_or, excluir_or,
      excluir_or, excluir_or, excluir_or, excluir_or, excluir_or, excluir_or};
  for (SmallInt n = 1; n <= 28; ++n) {
    EXPECT_EQ(SelectAtAllTypeFromNumber(n), at_all[n]) << n;
    const text_select_type within =
        n <= 14 ? (n % 2 ? excluir_and : excluir_or) : (n % 2 ? incluir_and : incluir_or);
    EXPECT_EQ(SelectWithinTypeFromNumber(n), within) << n;
  }
}

TEST(VocabularyConversions, CollocSpanClampsToItsOwnSide) {
  // The cases show leftmost = 50 - left, clamped to 0..50, and rightmost = 50 + right, clamped to
  // 50..101. Negative widths collapse to the centre, 50.
  const struct {
    SmallInt left, right;
    int leftmost, rightmost;
  } cases[] = {
      {5, 5, 45, 55},   {0, 0, 50, 50},     {50, 51, 0, 101},  {60, 0, 0, 50},
      {0, 200, 50, 101}, {-3, -7, 50, 50},  {32767, 32767, 0, 101}, {-32768, 1, 50, 51},
  };
  for (const auto& c : cases) {
    Tdouble_smallint_type s{c.left, c.right};
    const Tdouble_colloc_span_type r = CollocSpan(s);
    EXPECT_EQ(r.leftmost, c.leftmost) << c.left;
    EXPECT_EQ(r.rightmost, c.rightmost) << c.right;
  }
}

TEST(VocabularyConversions, Toggles) {
  TConcDisplaySet set = static_cast<Byte>(1u << conc_cut_spaces);
  // The return is true when the toggle removed the option and false when it added it back.
  EXPECT_TRUE(ToggledAConcDisplayExcluded(set, conc_cut_spaces));
  EXPECT_EQ(set, 0);
  EXPECT_FALSE(ToggledAConcDisplayExcluded(set, conc_cut_spaces));
  EXPECT_EQ(set, 1u << conc_cut_spaces);
  TConcColouringSet colouring = 0;
  EXPECT_FALSE(ToggledAConcColouringExcluded(colouring, conc_colour_ends));
  THideSet hide = 0xff;
  // With every bit set, toggling hide_empty_tags clears bit 0 alone, giving 0xfe.
  EXPECT_TRUE(ToggledAConcHidingExcluded(hide, hide_empty_tags));
  EXPECT_EQ(hide, 0xfe);
  // Toggling italics in 0x03 leaves 0x01, so italics is the 0x02 bit.
  EXPECT_EQ(ToggledTypeface(tf_italics, 0x03), 0x01);
  TMy_typefaces faces = 0;
  // Including twice has the same effect as including once.
  IncludeOrExcludeATypeface(tf_strikeout, faces, true);
  IncludeOrExcludeATypeface(tf_strikeout, faces, true);
  EXPECT_EQ(faces, 0x08);
  IncludeOrExcludeATypeface(tf_strikeout, faces, false);
  EXPECT_EQ(faces, 0);
}

TEST(VocabularyStopwatch, TimeToGoText) {
  // One second expressed in days.
  const double s = 1.0 / 86400;
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double days;
    const char16_t* text;
  } cases[] = {
      {45 * s, u"~ 45s to go"},  // 45 s is not 44.999... s
      {90 * s, u"~ 1m to go"},
      {3900 * s, u"~ 1h 5m to go"},
      {(26 * 3600 + 300) * s, u"~ 26h 5m to go"},  // a day or more: all the hours
      {(48 * 3600) * s, u"~ 48h 0m to go"},
      {59.9996 * s, u"~ 1m to go"},  // rounded to milliseconds first
      {0.0004 * s, u""},
      {0, u""},
      {-5 * s, u""},
      {inf, u""},
      {-inf, u""},
      {std::nan(""), u""},
      {1e300, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeRemainingText(c.days), c.text) << c.days;

  // Half the work done in 45 s: 45 s to go.
  Global_StartTime = Now() - 45 * s;
  EXPECT_EQ(MessageOfEstimatedTimeRemaining(50, 100), u"~ 45s to go");
  // Nothing done, a negative count, or all done gives no message.
  EXPECT_EQ(MessageOfEstimatedTimeRemaining(0, 100), u"");
  EXPECT_EQ(MessageOfEstimatedTimeRemaining(-1, 100), u"");
  EXPECT_EQ(EstimateOfTimeRemaining(0, 100), 0);
  EXPECT_EQ(MessageOfEstimatedTimeRemaining(100, 100), u"");
  EXPECT_GE(SecondsSinceGlobalStartTime(), 45);
  // An absurdly early start is expected to clamp to the largest Integer rather than overflow.
  Global_StartTime = -1e12;
  EXPECT_EQ(SecondsSinceGlobalStartTime(), std::numeric_limits<Integer>::max());
  // StartTiming restarts the global clock, so both readings become small again.
  StartTiming();
  EXPECT_LT(ElapsedTime(true), 60 * s);
  EXPECT_LT(SecondsSinceGlobalStartTime(), 60);
}

TEST(VocabularyStats, ChunksAddUp) {
  Global_in_heading = true;
  // Clearing also resets the heading flag, not only the counters.
  ClearGlobalOneTextStats();
  EXPECT_FALSE(Global_in_heading);
  TSearchStatsRec chunk;
  for (int i = 0; i < 5; ++i) {
    chunk.number[i] = i + 1;
    chunk.position[i] = 10 * (i + 1);
    chunk.out_of[i] = 100;
  }
  // Each copy adds to the global record: number[4] becomes 5+5 = 10, position[0] becomes 10+10 =
  // 20 and out_of[2] becomes 200.
  CopyAChunkTextStats(chunk);
  CopyAChunkTextStats(chunk);
  EXPECT_EQ(GlobalOneFilesStats.number[4], 10);
  EXPECT_EQ(GlobalOneFilesStats.position[0], 20);
  EXPECT_EQ(GlobalOneFilesStats.out_of[2], 200);
  ClearGlobalOneTextStats();
  EXPECT_EQ(GlobalOneFilesStats.number[4], 0);
}

}  // namespace
}  // namespace cv
