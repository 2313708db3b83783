// Vocabulary tables, option texts and conversions, the stopwatch.
#include "stored/wdef_vocabulary.h"

#include <climits>
#include <cmath>

#include "search/search_engines.h"
#include "stored/wdef_resource_strings.h"

namespace cv {

using namespace wdef_text;

// ---------------------------------------------------------------------------
// Translated tables

const TCatalogueTable<kCorvaneListCount> list_type_as_string{{
    _CVWordList,
    _CVKeyWordList,
    _CVKeyWordDatabase,
    _CVDetailedConsistencyRelationsList,
    _CVDetailedConsistencyList,
    _CVCollocateList,
    _CVKeyWordsAsWordlist,
    _CVKeyWordDatabaseAsWordlist,
    _CVAssociatesAsWordList,
    _CVClumpsAsWordList,
    _CVConcordanceList,  // 10
    _CVKeyWordsPlotList,
    _CVConcordancePlotList,
    _CVConcordanceClusterList,
    _CVConcordancePatternList,
    _CVAssociateList,
    _CVClumpList,
    _CVFilenameList,
    _CVLinkList,
    _CVStatisticsList,
    _CVTimeLineList,  // 20
    _CVAlignerList,
    _CVTextList,
    _CVWordListIndexList,
    _CVKeyWordsClusterList,
    "",  // lt_none_in_use
    _CVNotes,
    _CVSourceText,
    _CVRelationshipsList,
    _CVViewerList,
    _CVConcgramList,  // 30
    _CVMarkupList,
    _CVSectionList,
    _CVChargramList,
    _CVChargramPatternList,
    "", "", "", "", "", "", "",  // the spare members 35..41
    _CVSort,
}};

// One text per concordance sort kind, from L5 through Centre to R5, then the other sort keys,
// sized by kConcordanceSortCount.
const TCatalogueTable<kConcordanceSortCount> sort_str_arr{{
    _CVL5, _CVL4, _CVL3, _CVL2, _CVL1,
    _CVCentre,
    _CVR1, _CVR2, _CVR3, _CVR4, _CVR5,
    _CVContextWord,
    _CVSetOrder,
    _CVFilename,
    _CVDate,
    _CVTagOrder,
    _CVTagDistance,
    _CVFilePercent,
    _CVWordNumber,
    _CVSentenceNumber,
    _CVSentencePosition,
    _CVParagraphNumber,
    _CVParagraphPosition,
    _CVHeadingNumber,
    _CVHeadingPosition,
    _CVSectionNumber,
    _CVSectionPosition,
    _CVContextualFrequency,
    _CVHighlightedCollocate,
    _CVWholeConcLine,
    _CVBytePosition,
}};

// Five summary texts, then one shared segment text repeated for each of the twelve segment
// entries.
const TCatalogueTable<kBaseDescriptivesCount> TBaseDescriptivesStrings{{
    _CVTotal, _CVMax, _CVMin, _CVMean, _CVSd,
    _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN,
    _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN, _CVSegmentN,
}};

// One text per time-line basis, from unknown through the time units to data, custom and a spare
// entry.
const TCatalogueTable<kTimeLinePlotbaseCount> TimeLinePlotbaseStr{{
    _CVUnknown, _CVMillennia, _CVCenturies, _CVDecades, _CVYears,
    _CVMonths, _CVWeeks, _CVDays, _CVHours, _CVData, _CVCustom,
    _CVSpare,
}};

// ---------------------------------------------------------------------------
// Constant tables

const std::array<Integer, kCorvaneListCount> progress_show_in_Shell_thresholds{
    80000, 10000, 2000, 10000, 10000, 10000, 80000, 80000, 80000, 1000,  // 0..9
    2000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000, 8000,         // 10..19
    2000, 2000, 2000, 80000, 2000, MaxInt, MaxInt, MaxInt, 1000, 2000,  // 20..29
    2000, MaxInt, MaxInt, 80000, MaxInt,                                // 30..34
    MaxInt, MaxInt, MaxInt, MaxInt, MaxInt, MaxInt, MaxInt,             // 35..41
    MaxInt,                                                             // 42
};

// List types that can be saved; word, keyword, detailed consistency, word-list index, chargram and
// chargram pattern lists are also in LemmatisableListTypes below.
const TCorvaneListSet6 SaveableListTypes{
    lt_word_list, lt_keyword_list, lt_KW_database_list, lt_detailed_consistency_list,
    lt_concordance_list, lt_statistics_list, lt_aligner_list, lt_aligner_plaintext_list,
    lt_wordlist_index_list, lt_relationship_list, lt_viewer_list, lt_concgram_list,
    lt_chargram_list, lT_chargram_pattern_list,
};

// List types that can be lemmatised, including several plot and cluster lists that are not in
// SaveableListTypes.
const TCorvaneListSet6 LemmatisableListTypes{
    lt_word_list, lt_keyword_list, lt_detailed_consistency_list, lt_collocate_list, lt_KW_plot_list,
    lt_concordance_plot_list, lt_concordance_cluster_list, lt_associate_list, lt_clump_list,
    lt_wordlist_index_list, lt_kw_cluster_list, lt_chargram_list, lT_chargram_pattern_list,
};

// Function names in the order of kMathsFunctionsCount; "(pi)" is the only entry written with
// brackets.
const std::array<std::u16string_view, kMathsFunctionsCount> maths_functions{
    u"(pi)", u"RelC", u"Sqrt", u"Exp", u"Sin", u"Cos", u"Log", u"Sqr", u"Rel", u"Abs",
};

// The first entry is 0, followed by the code page numbers.
const std::array<Word, kWincodepageCount> win_codepages{
    0, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 936, 949, 950,
};

// Menu tags whose items carry a check mark; the word-list tag-treatment numbers 219, 220, 221 and
// 223 returned below are all among them, as are 100, 101, 112, 117, 138 and 165.
const TMenuCommandSet CheckableMenuItems{
    46, 55, 77, 80, 81, 87, 100, 101, 112, 117, 138, 165, 176, 177, 178, 181, 185, 196, 219, 220, 221, 223,
};

// ---------------------------------------------------------------------------
// Shared defaults and process-wide variables

bool whole_word_search = true;
bool mask_wanted = true;
bool autosearch_confirm = true;
bool reverse_sorting = false;
bool digraph_sorting = false;
bool indexing_wordlist = false;
bool go_now = false;
bool no_check_exit = false;
// Default characters for the tag translation starter and the tag switch-off.
WideChar default_tag_translation_starter = u'&';
WideChar default_tag_switch_off = u'/';

namespace {
// Only the date and time separators and formats are fixed; every other field keeps the value
// DefaultFormatSettings gives.
TFormatSettings StringToDateTimeDefaults() {
  TFormatSettings fs = DefaultFormatSettings();
  fs.DateSeparator = u'/';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  fs.TimeSeparator = u':';
  return fs;
}
}  // namespace

// Set during static initialisation from the helper above.
TFormatSettings Global_StringToDateTimeFormat = StringToDateTimeDefaults();
// Zero until StartTiming is first called, so ElapsedTime before then measures from the TDateTime
// epoch.
TDateTime Global_StartTime = 0;

bool Global_run_without_error_messages = false;
bool Global_FirstKeypress = false;
bool Global_ExcelOverloadNotified = false;
bool Global_Busy_Dont_Show_Data = false;
bool Global_BusySetting_Components = false;
bool Global_ShellCloseDown = false;
bool Global_tempFalse = false;
bool Global_Update_Parser = false;
Byte Global_batch_mode = 0;
Integer Global_temp_int = 0;
string Global_FailureMessage;
TIgnore_tag_type Global_Blank_ignoreTags{};
std::array<Byte, 344> Global_process_times{};
std::array<Byte, 144> Global_LibraryRecs{};
std::array<Byte, 4> Global_stopLemmaMatchLoaded{};
std::array<Byte, 8> global_DetailedConsistency_files{};
// Filled by CopyAnsiStringToGlobalArrchar, which leaves the last of the 256 bytes zero.
std::array<AnsiChar, 256> Global_arrchar255{};
std::array<WideChar, 256> Global_arrchar255W{};

// Reset by ClearGlobalOneTextStats and summed into by CopyAChunkTextStats.
TSearchStatsRec GlobalOneFilesStats;

// ---------------------------------------------------------------------------
// Option texts

string CaseSensitivityToStr(TCaseSensitivity cs) {
  // Any value other than cs_sensitive, not just cs_anyhow, gives the negated text built from the
  // same word.
  const string sensitive = CatalogueText(_CVCaseSensitive);
  if (cs == cs_sensitive) return sensitive;
  return Format(CatalogueText(_CVNotX), {sensitive});
}

namespace {
string TagsAsAffix(const char* affix) {
  return Format(CatalogueText(_CVTagsAsAffixToWords), {CatalogueText(affix)});
}
}  // namespace

// wltt_none and any value not listed fall to the default text.
string WordListTagTreatmentToString(TWordListTagTreatment t) {
  switch (t) {
    case wltt_tags_as_prefix: return TagsAsAffix(_CVPrefix);
    case wltt_tags_as_suffix: return TagsAsAffix(_CVSuffix);
    case wltt_list_tags_only: return CatalogueText(_CVTagsOnlyNoWords);
    default: return CatalogueText(_CVWordsNoTags);
  }
}

// Matches against the translated texts, so it reads back only strings made in the same catalogue
// language; wltt_none's own text and any unknown text both give wltt_none.
TWordListTagTreatment StringToWordListTagTreatment(std::u16string_view s) {
  for (TWordListTagTreatment t : {wltt_tags_as_prefix, wltt_tags_as_suffix, wltt_list_tags_only})
    if (s == WordListTagTreatmentToString(t)) return t;
  return wltt_none;
}

string ConcordanceSpanStr(TConcordance_span_type v) {
  // A value three below span_Centre gives the L text followed by "3", and three above gives the R
  // text followed by "3".
  if (v < span_Centre) return CatalogueText(_CVL) + IntToStr(span_Centre - v);
  if (v > span_Centre && v <= span_R50) return CatalogueText(_CVR) + IntToStr(v - span_Centre);
  // span_Centre itself and any value above span_R50 show the centre text.
  return CatalogueText(_CVCentre);
}

string MutualInfoChoices(TMutualInfoStats m) {
  switch (m) {
    case MI_Dice: return CatalogueText(_CVDiceCoefficient);
    case MI_MI: return CatalogueText(_CVSpecificMutualInfo);
    case MI_MI3: return CatalogueText(_CVMI);
    case MI_Z: return CatalogueText(_CVZScore);
    case MI_log_likelihood: return CatalogueText(_CVLogLikelihood);
    case MI_T_Score: return CatalogueText(_CVTScore);
    case MI_Log_Ratio: return CatalogueText(_CVLogRatio);
    // A statistic without a case here gives an empty string.
    default: return string();
  }
}

string Type_Mode_Str(TKeyPressMode m) {
  switch (m) {
    case typing_in: return CatalogueText(_CVTypeIn);
    case setting_categories: return CatalogueText(_CVSet);
    // Any mode other than typing in or setting categories shows the edit text.
    default: return CatalogueText(_CVEdit);
  }
}

// ---------------------------------------------------------------------------
// Value conversions

TCaseSensitivity BooleanToCaseSensitivity(bool b) { return b ? cs_sensitive : cs_anyhow; }
bool CaseSensitivityToBoolean(TCaseSensitivity cs) { return cs == cs_sensitive; }

TConcordance_span_type SortSpanFromSort(Tconcordance_sort_type s) {
  return static_cast<TConcordance_span_type>(static_cast<int>(s) + 45);
}

Tdouble_colloc_span_type CollocSpan(const Tdouble_smallint_type& span) {
  // Clamps a count to the range 0 to hi.
  auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  Tdouble_colloc_span_type r;
  // A negative to_left gives the centre, and a very large one stops at span_L50.
  r.leftmost = static_cast<TConcordance_span_type>(span_Centre - clamp(span.to_left, span_Centre - span_L50));
  // On the right the limit is span_R51, so the span can reach one place further than on the left.
  r.rightmost = static_cast<TConcordance_span_type>(span_Centre + clamp(span.to_right, span_R51 - span_Centre));
  return r;
}

void SetConcSortToDefault(std::array<Tconcordance_sort_type, 3>& sorts) {
  // The first sort key is left 1; the second and third are both right 1.
  sorts = {cs_left1, cs_right1, cs_right1};
}

text_select_type SelectAtAllTypeFromNumber(SmallInt n) {
  // Among 1 to 12 only 1, 4, 7 and 10 give incluir_and; the rest, and 0 or negatives, give
  // incluir_or.
  if (n == 1 || n == 4 || n == 7 || n == 10) return incluir_and;
  if (n <= 12) return incluir_or;
  if (n == 13) return excluir_and;
  // Any number above 13 gives excluir_or.
  return excluir_or;
}

text_select_type SelectWithinTypeFromNumber(SmallInt n) {
  // A negative odd n has remainder -1, which still counts as odd here.
  const bool odd = (n % 2) != 0;
  // Up to 14, odd numbers give excluir_and and even ones excluir_or; above 14 the same split gives
  // the incluir pair.
  if (n <= 14) return odd ? excluir_and : excluir_or;
  return odd ? incluir_and : incluir_or;
}

Integer WLTagTreatment_optionsToTagnumber(TWordListTagTreatment t) {
  switch (t) {
    case wltt_none: return 219;
    case wltt_tags_as_prefix: return 220;
    case wltt_tags_as_suffix: return 221;
    case wltt_list_tags_only: return 223;
    // Unlisted options give -1.
    default: return -1;
  }
}

Integer Conc_TagHide_optionsToTagnumber(THideOptions o) {
  switch (o) {
    case hide_empty_tags: return 117;
    case hide_sentence_tags: return 118;
    case hide_paragraph_tags: return 119;
    case hide_heading_tags: return 120;
    case hide_section_tags: return 121;
    // Unlisted options give -1; 117 is also in CheckableMenuItems.
    default: return -1;
  }
}

Integer ConcColouring_OptionsToTagnumber(TConcColouringOptions o) {
  switch (o) {
    case conc_colour_tags: return 138;
    case conc_colour_words: return 165;
    // 138 and 165 are both in CheckableMenuItems; anything else gives -1.
    default: return -1;
  }
}

Integer Conc_display_optionsToTagnumber(TConc_display_options o) {
  switch (o) {
    case conc_hide_tag_file_tags: return 100;
    case conc_sentence_only: return 101;
    case conc_tag_string_only: return 112;
    // 100, 101 and 112 are all in CheckableMenuItems; anything else gives -1.
    default: return -1;
  }
}

Tmatch_action TagToMatchAction(Integer tag) {
  switch (tag) {
    case 156: return delete_matches;
    case 157: return delete_non_matches;
    case 209: return remove_match_marking;
    // Any tag not listed, including -1, means match now.
    default: return match_now;
  }
}

namespace {
// Flips bit o of a one-byte set; true when it was set before.  Members
// beyond the byte change nothing.
bool ToggleBit(Byte& set, int o) {
  // Only bits 0 to 7 fit the byte, so any other option number leaves the set unchanged and reports
  // false.
  if (o < 0 || o > 7) return false;
  const Byte bit = static_cast<Byte>(1u << o);
  const bool was = (set & bit) != 0;
  set = static_cast<Byte>(set ^ bit);
  return was;
}
}  // namespace

// The option's numeric value is the bit number.
bool ToggledAConcDisplayExcluded(TConcDisplaySet& set, TConc_display_options o) { return ToggleBit(set, o); }
bool ToggledAConcColouringExcluded(TConcColouringSet& set, TConcColouringOptions o) { return ToggleBit(set, o); }
bool ToggledAConcHidingExcluded(THideSet& set, THideOptions o) { return ToggleBit(set, o); }

TMy_typefaces ToggledTypeface(TMy_typeface t, TMy_typefaces set) {
  // The set is a copy taken by value; the flipped copy is returned and whether the bit was set is
  // dropped.
  ToggleBit(set, t);
  return set;
}

void IncludeOrExcludeATypeface(TMy_typeface t, TMy_typefaces& set, bool include) {
  // Typefaces beyond 7 are ignored, as in ToggleBit.
  if (t > 7) return;
  if (include) {
    set = static_cast<TMy_typefaces>(set | TypefaceBit(t));
  } else {
    set = static_cast<TMy_typefaces>(set & ~TypefaceBit(t));
  }
}

// ---------------------------------------------------------------------------
// Stopwatch and estimates

void StartTiming() { Global_StartTime = Now(); }

TDateTime ElapsedTime(bool restart) {
  // The result is in days, the unit of TDateTime; restarting happens after the reading so no time
  // is lost between them.
  const TDateTime e = Now() - Global_StartTime;
  if (restart) StartTiming();
  return e;
}

Integer SecondsSinceGlobalStartTime() {
  // To milliseconds first: a difference of two dates is a hair off whole
  // seconds (45 s would otherwise come out as 44).
  const double s = std::floor(std::round(ElapsedTime(false) * 86400000.0) / 1000.0);
  // Clamps to the Integer range, with NaN giving INT_MIN.
  if (!(s > INT_MIN)) return INT_MIN;  // also NaN
  if (s >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<Integer>(s);
}

TDateTime EstimateOfTimeRemaining(Integer done, Integer total) {
  if (done <= 0) return 0;
  const double e = ElapsedTime(false);
  // Linear extrapolation: after 25 of 100 items in 10 minutes, 100 * 10 / 25 - 10 leaves 30
  // minutes.
  return static_cast<double>(total) * e / static_cast<double>(done) - e;
}

string TimeRemainingText(TDateTime estimate) {
  // Longer than this is no estimate worth showing (and would not fit the
  // millisecond count).
  constexpr double kMaxDays = 1e8;
  // Zero, negative, infinite, NaN or overlong estimates give an empty string.
  if (!std::isfinite(estimate) || !(estimate > 0) || estimate > kMaxDays) return string();
  const long long ms = std::llround(estimate * 86400000.0);
  if (ms <= 0) return string();
  // Example: 3,725,000 ms is 3725 s, so h = 1, m = 2 and s = 5.
  const long long total_seconds = ms / 1000;
  const long long h = total_seconds / 3600;
  const long long m = (total_seconds / 60) % 60;
  const long long s = total_seconds % 60;
  // Under a minute the seconds are shown; with hours, hours and minutes; otherwise minutes only,
  // with the seconds dropped.
  if (h == 0 && m == 0) return Format(CatalogueText(_CVAboutNSecondsToGo), {s});
  if (h != 0) return Format(CatalogueText(_CVAboutNHoursMinsToGo), {h, m});
  return Format(CatalogueText(_CVAboutNMinsToGo), {m});
}

string MessageOfEstimatedTimeRemaining(Integer done, Integer total) {
  // Checked here as well as in EstimateOfTimeRemaining, so nothing is shown before the first item
  // is done.
  if (done <= 0) return string();
  return TimeRemainingText(EstimateOfTimeRemaining(done, total));
}

// ---------------------------------------------------------------------------
// Per-file statistics

void ClearGlobalOneTextStats() {
  GlobalOneFilesStats = TSearchStatsRec{};
  // Global_in_heading is reset along with the statistics, so a new file never starts inside a
  // heading.
  Global_in_heading = false;
}

void CopyAChunkTextStats(const TSearchStatsRec& stats) {
  // Adds each chunk's counts to the running totals, so ClearGlobalOneTextStats must run before the
  // first chunk of a file; both records are the same type, so the loop bound fits all three
  // arrays.
  for (std::size_t i = 0; i < stats.number.size(); ++i) {
    GlobalOneFilesStats.number[i] += stats.number[i];
    GlobalOneFilesStats.position[i] += stats.position[i];
    GlobalOneFilesStats.out_of[i] += stats.out_of[i];
  }
}

}  // namespace cv
