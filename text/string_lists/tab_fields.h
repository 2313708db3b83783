// Tab-separated fields, the comparisons that sort string lists on them,
// splitting and joining, list maintenance, the user's custom sort order and
// three small string-list classes.
//
// A tab line is fields separated by TAB: field 0 is the text before the first
// tab, field n (n >= 1) the text after the n-th tab up to the next tab or the
// end.  Positions are 1-based, list indexes 0-based.  The lists are the
// platform's TStringList; a routine that returns a new list leaves it to the
// caller.
//
// The tab-field comparisons read one process-wide flag, sort descending, set
// by SetSortDescendingAndSort; two such sorts must not run at once.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/classes.h"
#include "platform/types.h"
#include "settings_format/settings_enums.h"
#include "settings_format/sub_records.h"

namespace cv {

// ---------------------------------------------------------------------------
// Tab fields

string PreTabPart(std::u16string_view line);
string AfterTabPart(std::u16string_view line, Integer n = 1);
// Field n reduced to its ASCII digits and converted; -1 when that fails.
Integer AfterTabIntegerOf(std::u16string_view line, Integer n = 1);
// Field n as a number (single precision); -1 when it is not one.
Single AfterTabFloatOf(std::u16string_view line, Integer n);
// Field n as a date and time in Global_StringToDateTimeFormat.  The Try form
// reports whether the field holds one; the plain form gives the current date
// and time when it does not.
bool TryAfterTabDateOf(std::u16string_view line, Integer n, TDateTime& value);
TDateTime AfterTabDateOf(std::u16string_view line, Integer n = 1);
string PreTabPathAndFilenameOf(std::u16string_view line);
string PreTabFilenameOf(std::u16string_view line);
// The last line whose field 0 equals name exactly; -1 when none.
Integer IndexOfPreTabFnameOnly(const TStringList& list, std::u16string_view name);
// first, TAB, second; just second when first is empty.
string AddWithTab(std::u16string_view first, std::u16string_view second);

// ---------------------------------------------------------------------------
// Tab-field comparisons (for TStringList::CustomSort; inverted while the
// sort-descending flag is set)

extern bool sort_descending;
int StringListCompareStringsFilenamePreTab(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsDateAfterTab(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsDateAfterTab(TStringList& list, Integer index1, Integer index2, Integer field);
int StringListCompareStringsIntegerAfterTab(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsIntegerAfterTab2(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsIntegerAfterTab3(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsIntegerAfterTab(TStringList& list, Integer index1, Integer index2, Integer field);
int StringListCompareStringsFloatAfterTab(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsFloatAfterTab2(TStringList& list, Integer index1, Integer index2);
int StringListCompareStringsFloatAfterTab3(TStringList& list, Integer index1, Integer index2);
void SetSortDescendingAndSort(bool descending, TStringList& list, TStringListSortCompare compare);

// ---------------------------------------------------------------------------
// Splitting and joining

// The pieces between separators; an LF right after a separator is skipped;
// with a separator at or below U+0020 every piece is trimmed; the piece after
// the last separator is always added.
std::unique_ptr<TStringList> StringListFromString(std::u16string_view text, WideChar separator = u'\r');
std::vector<string> StringArrayFromString(WideChar separator, std::u16string_view text);
// Plain pieces (no trimming, empty ones kept); the count, 0 for an empty text.
Integer StringToStringListAllowDoubleQuotes(WideChar separator, std::u16string_view text, TStringList& list);
// Quote-aware pieces; the count, or minus the count when a quote is left
// open; 0 for an empty text.
Integer StringToStringList(WideChar separator, std::u16string_view text, TStringList& list);
// Trimmed pieces between commas; the last one only when not empty.
std::unique_ptr<TStringList> CommaSeparatedStrings(std::u16string_view text);
// The non-empty lines from first_index joined; once the result reaches
// max_length while lines remain, " etc." ends it.
string StringListToString(WideChar separator, const TStringList& list, Integer first_index = 0,
                          Integer max_length = 2147483647);
// One list of tab pieces per non-empty line.
std::vector<std::unique_ptr<TStringList>> ArrayOfStringlists(const TStringList& list);

struct TStringHalves {
  string before, after;
};
// The text before the first occurrence of mark and the text after the whole
// mark; the text and "" when mark does not occur (or is empty).
TStringHalves StringHalvesSplitAtMark(std::u16string_view text, std::u16string_view mark);
string AddToListWithSeparatorIfNeeded(std::u16string_view list_text, std::u16string_view item,
                                      std::u16string_view separator);
// The name parts of entries 0 .. min(last_index, Count - 1), joined with "+".
string FolderNamesAsText(const TStringList& folders, Integer last_index);
// "<#hex>" colour markup: plain pieces and coloured words (colour in the
// object slot).  EConvertError on a bad colour.
std::unique_ptr<TStringList> StringlistFromStringWithHexColourWords(std::u16string_view text);
string FromColumnedWidestringToVerticalTabbed(std::u16string_view text, WideChar column_char);
std::unique_ptr<TStringList> FromColumnedWidestringListToVerticalTabbed(std::u16string_view text,
                                                                        WideChar column_char);
// The file's lines joined with CR LF (one after the last); "" when the file
// does not exist.
string GetTextFromFile(const string& file_name);

// ---------------------------------------------------------------------------
// List maintenance

using TPercentCallback = std::function<void(Integer percent)>;
void TrimAStringlist(TStringList& list, bool keep_single_blank_lines, const TPercentCallback& progress,
                     bool& success);
void StringListRemoveLinesMeetingCondition(TStringList* list, const std::function<bool(const string&)>& test);

struct TConvertedStringAnd2BooleansRec {
  string converted;
  bool convert_it = false;
  bool chuck = false;
};
std::unique_ptr<TStringList> StringListRemovingAnyLines(
    const TStringList& list, const std::function<void(const string& line, TConvertedStringAnd2BooleansRec&)>& fn);
// Deletes lines chosen at random until n remain; nothing when n < 0 or the
// list already holds n or fewer.
void RandomReduceStringlist(TStringList& list, Integer n);
// Reverses the order of the (line, object) pairs; the objects stay with
// their lines.
void ReverseAStringList(TStringList& list);
// Inserts n in order into a list of ascending decimal numbers when absent.
// EConvertError for a line that is not a number.
void ForceItemsToInclude(TStringList& list, Integer n);
void FormatStringListWithPOintersAsSingles(TStringList& list, std::u16string_view separator, Integer decimals = 2);
string StringListAsStringWithPointersFormattedAs(const TStringList& list, std::u16string_view pattern);
string RelationshipRequirements(const TConcgramMutualChecks& checks);
string OutputConvertedStr(TOutput_results_case how, std::u16string_view s);

// ---------------------------------------------------------------------------
// Custom sort

std::unique_ptr<TStringList> CustomSortPreparedStringlist(std::u16string_view order_text);
string NormalisedLineForCustomSort(std::u16string_view line, const TStringList& order);
std::unique_ptr<TStringList> CustomLinesSorted(const TStringList& lines, const TStringList& order);

// ---------------------------------------------------------------------------
// Classes

using TTellCountEvent = std::function<void(Integer count)>;

class TNotifyStringlist : public TStringList {
 public:
  explicit TNotifyStringlist(TTellCountEvent on_tell_contagem);
  // As SetText, telling the count at 255, 511, ... and at the end.
  void SetTextStr(std::u16string_view text);
  // The line break SetTextStr splits at; CR LF means any of CR, LF, CR LF.
  string line_break = u"\r\n";
  TTellCountEvent OnTellContagem;
};

class TFilenamesStringlist : public TStringList {
 public:
  static bool IsAnExistingFilename(const string& s);
  static string FilenameInLine(std::u16string_view line);
  void ReduceToExistingFilenames();
};

struct TInsertedTextRec {
  Integer text_convert_num = 0;
  Integer hit_number = 0;
  Integer hit_place_in_chars = 0;
  Integer exact_hit_len = 0;
};

class TInsertedTextHolder {
 public:
  explicit TInsertedTextHolder(const TInsertedTextRec& rec) : data(rec) {}
  TInsertedTextRec data;
};

class TInsertedTextPositionList {
 public:
  Integer Count() const { return static_cast<Integer>(holders_.size()); }
  void Add(const TInsertedTextRec& rec) { holders_.push_back(std::make_unique<TInsertedTextHolder>(rec)); }
  // The record of holder i (and the holder); index checked (EListError).
  TInsertedTextRec GetOne(Integer i, TInsertedTextHolder** holder = nullptr) const;
  Integer GetAHitStart(Integer i) const { return GetOne(i).hit_place_in_chars; }
  void Clear() { holders_.clear(); }

 private:
  std::vector<std::unique_ptr<TInsertedTextHolder>> holders_;
};

}  // namespace cv
