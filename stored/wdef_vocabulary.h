// The user-facing names of the suite's shared enumerations, the sets that
// classify list types and menu commands, per-list-type progress thresholds,
// shared defaults, conversions between option values, their texts and menu
// command numbers, the process-wide stopwatch behind the time-to-go text,
// and the per-file text statistics the search engine sums.
//
// Translated tables (list_type_as_string, sort_str_arr,
// TBaseDescriptivesStrings, TimeLinePlotbaseStr) hold English msgids and
// look each entry up in the string catalogue when it is read, so they follow
// LoadCatalogue / ResetCatalogue at once.  An entry whose msgid is empty is
// the empty string in every language.
//
// Stored sets (one bit per member, bit n of byte n / 8 for member n):
//   TCorvaneListSet     6 bytes, members 0..42 (SaveableListTypes, LemmatisableListTypes)
//   TMenuCommandSet    29 bytes, members 0..224 (CheckableMenuItems)
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/lemmastopmatchtypes.h"
#include "core/my_types_mini.h"
#include "platform/string_catalogue.h"
#include "platform/sysutils.h"
#include "platform/types.h"
#include "search/find_wanted.h"
#include "settings_format/settings_enums.h"
#include "settings_format/sub_records.h"
#include "stored/wdef_strings.h"

namespace cv {

// ---------------------------------------------------------------------------
// Sets stored as bytes

template <std::size_t Members>
struct TStoredSet {
  static constexpr std::size_t kMembers = Members;
  std::array<Byte, (Members + 7) / 8> bytes{};

  constexpr TStoredSet() = default;
  constexpr TStoredSet(std::initializer_list<int> members) {
    for (int m : members) Include(m);
  }
  // False for any member outside 0..Members-1.
  constexpr bool Has(int m) const {
    return m >= 0 && static_cast<std::size_t>(m) < Members && ((bytes[m / 8] >> (m % 8)) & 1u);
  }
  constexpr void Include(int m) {
    if (m >= 0 && static_cast<std::size_t>(m) < Members) bytes[m / 8] = static_cast<Byte>(bytes[m / 8] | (1u << (m % 8)));
  }
  constexpr void Exclude(int m) {
    if (m >= 0 && static_cast<std::size_t>(m) < Members) bytes[m / 8] = static_cast<Byte>(bytes[m / 8] & ~(1u << (m % 8)));
  }
  friend constexpr bool operator==(const TStoredSet&, const TStoredSet&) = default;
};

using TCorvaneListSet6 = TStoredSet<kCorvaneListCount>;
constexpr int kMenuCommandCount = 225;
using TMenuCommandSet = TStoredSet<kMenuCommandCount>;
static_assert(sizeof(TCorvaneListSet6) == 6);
static_assert(sizeof(TMenuCommandSet) == 29);

// ---------------------------------------------------------------------------
// Translated tables

// A table of msgids read through the catalogue: table[i] is the current
// translation of entry i, empty for an empty msgid or an i outside the table.
template <std::size_t N>
class TCatalogueTable {
 public:
  constexpr explicit TCatalogueTable(const std::array<const char*, N>& ids) : ids_(ids) {}
  static constexpr std::size_t size() { return N; }
  string operator[](int i) const {
    const char* id = msgid(i);
    return *id ? CatalogueText(id) : string();
  }
  // The English source text of entry i ("" outside the table).
  const char* msgid(int i) const { return i >= 0 && static_cast<std::size_t>(i) < N ? ids_[i] : ""; }

 private:
  std::array<const char*, N> ids_;
};

constexpr int kConcordanceSortCount = 31;
constexpr int kTimeLinePlotbaseCount = 12;

enum TBaseDescriptivesSet : Byte {
  gc_total, gc_max, gc_min, gc_mean, gc_sd,
  gc_1, gc_2, gc_3, gc_4, gc_5, gc_6, gc_7, gc_8, gc_9, gc_10, gc_11, gc_12
};
constexpr int kBaseDescriptivesCount = 17;

extern const TCatalogueTable<kCorvaneListCount> list_type_as_string;
extern const TCatalogueTable<kConcordanceSortCount> sort_str_arr;
// The twelve segment rows read "%d/%d": the caller fills in the segment's
// number and the number of segments.
extern const TCatalogueTable<kBaseDescriptivesCount> TBaseDescriptivesStrings;
extern const TCatalogueTable<kTimeLinePlotbaseCount> TimeLinePlotbaseStr;

// ---------------------------------------------------------------------------
// Constant tables

constexpr Integer MaxInt = 2147483647;
extern const std::array<Integer, kCorvaneListCount> progress_show_in_Shell_thresholds;
extern const TCorvaneListSet6 SaveableListTypes;
extern const TCorvaneListSet6 LemmatisableListTypes;

enum TMathsFunctions : Byte {
  mf_pi, mf_RelativeCumulative, mf_SquareRoot, mf_Exponential, mf_Sine, mf_Cosine, mf_Logarithm,
  mf_Squared, mf_Relative, mf_Absolute
};
constexpr int kMathsFunctionsCount = 10;
extern const std::array<std::u16string_view, kMathsFunctionsCount> maths_functions;

enum Wincodepage_types : Byte {
  nao_precisa, _1250_CEurope, _1251_Cyrillic, _1252_Latin1, _1253_Greek, _1254_Turkish, _1255_Hebrew,
  _1256_Arabic, _1257_Baltic, _1258_Vietnam, _874_Thai, _932ShiftJis, _936SimpChineseGB2312, _949Korean,
  _950TradChineseBig5
};
constexpr int kWincodepageCount = 15;
extern const std::array<Word, kWincodepageCount> win_codepages;

extern const TMenuCommandSet CheckableMenuItems;

// ---------------------------------------------------------------------------
// Shared defaults and process-wide variables (the tools give most of them
// their meaning; the runtime only declares them)

extern bool whole_word_search;
extern bool mask_wanted;
extern bool autosearch_confirm;
extern bool reverse_sorting;
extern bool digraph_sorting;
extern bool indexing_wordlist;
extern bool go_now;
extern bool no_check_exit;
extern WideChar default_tag_translation_starter;  // "&"
extern WideChar default_tag_switch_off;           // "/"

// Date and time format for text converted to dates: the defaults with "/",
// "dd/mm/yyyy", "hh:nn:ss" and ":".
extern TFormatSettings Global_StringToDateTimeFormat;
extern TDateTime Global_StartTime;

extern bool Global_run_without_error_messages;
extern bool Global_FirstKeypress;
extern bool Global_ExcelOverloadNotified;
extern bool Global_Busy_Dont_Show_Data;
extern bool Global_BusySetting_Components;
extern bool Global_ShellCloseDown;
extern bool Global_tempFalse;
extern bool Global_Update_Parser;
extern Byte Global_batch_mode;
extern Integer Global_temp_int;
extern string Global_FailureMessage;
extern TIgnore_tag_type Global_Blank_ignoreTags;
extern std::array<Byte, 344> Global_process_times;
extern std::array<Byte, 144> Global_LibraryRecs;
extern std::array<Byte, 4> Global_stopLemmaMatchLoaded;
extern std::array<Byte, 8> global_DetailedConsistency_files;
extern std::array<AnsiChar, 256> Global_arrchar255;
extern std::array<WideChar, 256> Global_arrchar255W;

// The word, sentence, paragraph, heading and section counters of one file,
// summed over its chunks.
extern TSearchStatsRec GlobalOneFilesStats;

// ---------------------------------------------------------------------------
// Option texts

string CaseSensitivityToStr(TCaseSensitivity cs);
string WordListTagTreatmentToString(TWordListTagTreatment t);
// Exact (case-sensitive) comparison with the texts of prefix, suffix and
// tags-only in that order; wltt_none otherwise.
TWordListTagTreatment StringToWordListTagTreatment(std::u16string_view s);

// One byte: span_L50 = 0 ... span_Centre = 50 ... span_R51 = 101.
using TConcordance_span_type = Byte;
constexpr TConcordance_span_type span_L50 = 0;
constexpr TConcordance_span_type span_L05 = 45;
constexpr TConcordance_span_type span_Centre = 50;
constexpr TConcordance_span_type span_R05 = 55;
constexpr TConcordance_span_type span_R50 = 100;
constexpr TConcordance_span_type span_R51 = 101;

// "L" + (50 - v) below 50, "R" + (v - 50) for 51..100, "Centre" otherwise.
string ConcordanceSpanStr(TConcordance_span_type v);
// Empty for a value outside the enumeration.
string MutualInfoChoices(TMutualInfoStats m);
string Type_Mode_Str(TKeyPressMode m);

// ---------------------------------------------------------------------------
// Value conversions

TCaseSensitivity BooleanToCaseSensitivity(bool b);
bool CaseSensitivityToBoolean(TCaseSensitivity cs);
// ordinal + 45: cs_left5..cs_right5 give span_L05..span_R05 (no meaning for
// the other keys).
TConcordance_span_type SortSpanFromSort(Tconcordance_sort_type s);

struct Tdouble_colloc_span_type {
  TConcordance_span_type leftmost = span_Centre;
  TConcordance_span_type rightmost = span_Centre;
};
// leftmost = 50 - to_left and rightmost = 50 + to_right, with the word
// counts held to 0..50 on the left and 0..51 on the right, so a long span
// reaches the end of its own side and never comes out on the other.
Tdouble_colloc_span_type CollocSpan(const Tdouble_smallint_type& span);

void SetConcSortToDefault(std::array<Tconcordance_sort_type, 3>& sorts);

// The include/exclude kind of entry n (1..28) of the text-selection criteria
// applied to whole texts, and of those applied within a context.
text_select_type SelectAtAllTypeFromNumber(SmallInt n);
text_select_type SelectWithinTypeFromNumber(SmallInt n);

// Menu-command numbers of option values; -1: no menu command.
Integer WLTagTreatment_optionsToTagnumber(TWordListTagTreatment t);
Integer Conc_TagHide_optionsToTagnumber(THideOptions o);
Integer ConcColouring_OptionsToTagnumber(TConcColouringOptions o);
Integer Conc_display_optionsToTagnumber(TConc_display_options o);
Tmatch_action TagToMatchAction(Integer tag);

// Option sets are one byte, bit n for member n.  Each toggle flips the
// option and returns true when it was a member before (the call excluded it).
using TConcDisplaySet = Byte;
using TConcColouringSet = Byte;
using THideSet = Byte;
bool ToggledAConcDisplayExcluded(TConcDisplaySet& set, TConc_display_options o);
bool ToggledAConcColouringExcluded(TConcColouringSet& set, TConcColouringOptions o);
bool ToggledAConcHidingExcluded(THideSet& set, THideOptions o);
TMy_typefaces ToggledTypeface(TMy_typeface t, TMy_typefaces set);
void IncludeOrExcludeATypeface(TMy_typeface t, TMy_typefaces& set, bool include);

// ---------------------------------------------------------------------------
// Stopwatch and estimates

void StartTiming();
// Days since the last StartTiming; restart starts timing again afterwards.
TDateTime ElapsedTime(bool restart);
// Whole seconds since the last StartTiming (rounded to milliseconds first),
// held to the Integer range.
Integer SecondsSinceGlobalStartTime();
// total * e / done - e with e = ElapsedTime(false); 0 when done <= 0.
TDateTime EstimateOfTimeRemaining(Integer done, Integer total);
// "~ 45s to go", "~ 5m to go", "~ 26h 5m to go": the time is rounded to
// milliseconds first; hours are whole hours (a day or more shows them all).
// Empty for an estimate that is not above zero or not a finite number, and
// for done <= 0.
string MessageOfEstimatedTimeRemaining(Integer done, Integer total);
// The text for an estimate in days, as above.
string TimeRemainingText(TDateTime estimate);

// ---------------------------------------------------------------------------
// Per-file statistics

void ClearGlobalOneTextStats();
void CopyAChunkTextStats(const TSearchStatsRec& stats);

}  // namespace cv
