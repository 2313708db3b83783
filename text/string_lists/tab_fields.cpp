/*
 * Reads and sorts tab-separated lines, splits and joins delimited text, and tidies or reorders
 * string lists. Field finds the n-th tab-separated field, counting from 0. The AfterTab readers
 * parse that field as an integer, a float or a date, and each has its own fallback value. The
 * StringListCompareStrings comparators build on these readers and pass every result through
 * Directed, which reads the shared sort_descending flag; that flag must be set before CustomSort
 * runs, as SetSortDescendingAndSort does. The custom sort ranks items from a comma list, rewrites
 * each line so that item occurrences become rank codes, sorts the rewritten lines, and maps them
 * back to the original lines through indices kept in the object slots.
 */
#include "text/string_lists/tab_fields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "files/file_names.h"
#include "files/file_utils.h"
#include "lists/useful_classes_base.h"
#include "platform/nls.h"
#include "platform/string_catalogue.h"
#include "platform/sysutils.h"
#include "services/my_kpsmall.h"
#include "stored/wdef_vocabulary.h"
#include "text/number_notation.h"
#include "text/words_and_markup.h"

namespace cv {

namespace {

// Field n of a tab line, or nullopt-like false when the line holds fewer
// than n tabs.
bool Field(std::u16string_view line, Integer n, std::u16string_view& out) {
  if (n < 0) return false;
  std::size_t start = 0;
  // Skips n tabs. For "a\tb\tc" and n = 2, start ends at index 4 and the field is "c"; n = 3 fails
  // on the third search.
  for (Integer k = 0; k < n; ++k) {
    const std::size_t tab = line.find(u'\t', start);
    if (tab == std::u16string_view::npos) return false;
    start = tab + 1;
  }
  const std::size_t end = line.find(u'\t', start);
  // With no tab after it, the field runs to the end of the line. An empty line with n = 0 gives an
  // empty field and true.
  out = line.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
  return true;
}

// Delphi's StrToDateTime: a date whose day, month and year come in the
// order of the short date format, separated by its date separator, then
// optionally a time h[:n[:s]] separated by the time separator.
bool TryStrToDateTime(std::u16string_view s, const TFormatSettings& fs, TDateTime& value) {
  const string t = Trim(s);
  std::size_t i = 0;
  // Reads at most max_digits decimal digits at i and advances i past them. It reports false when
  // no digit stands at i.
  auto number = [&](Integer& v, std::size_t max_digits) {
    const std::size_t start = i;
    v = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && i - start < max_digits) v = v * 10 + (t[i++] - u'0');
    return i > start;
  };
  // The order of d, m and y in the short date format.
  std::u16string order;
  // OR-ing 0x20 folds ASCII capitals to lower case, so "dd/MM/yyyy" gives the order "dmy". A
  // format that lacks any of d, m or y falls back to "mdy".
  for (char16_t c : fs.ShortDateFormat) {
    const char16_t l = static_cast<char16_t>(c | 0x20);
    if ((l == u'd' || l == u'm' || l == u'y') && order.find(l) == std::u16string::npos) order += l;
  }
  if (order.size() != 3) order = u"mdy";
  Integer parts[3] = {};
  std::size_t year_digits = 0;
  for (int k = 0; k < 3; ++k) {
    if (k > 0) {
      if (i >= t.size() || t[i] != fs.DateSeparator) return false;
      ++i;
    }
    const std::size_t before = i;
    if (!number(parts[k], 4)) return false;
    // Only the year's digit count is kept, because it decides below whether a century is added.
    if (order[static_cast<std::size_t>(k)] == u'y') year_digits = i - before;
  }
  Integer d = 0, m = 0, y = 0;
  for (int k = 0; k < 3; ++k) {
    if (order[static_cast<std::size_t>(k)] == u'd') d = parts[k];
    if (order[static_cast<std::size_t>(k)] == u'm') m = parts[k];
    if (order[static_cast<std::size_t>(k)] == u'y') y = parts[k];
  }
  // A year of one or two digits pivots at 50: "49" becomes 2049, "50" becomes 1950 and "7" becomes
  // 2007. A written "0049" has four digits and stays 49.
  if (year_digits <= 2) y += y < 50 ? 2000 : 1900;
  TDateTime date;
  // The clamp keeps each part inside Word's range, so TryEncodeDate rejects impossible values
  // instead of receiving wrapped ones.
  if (!TryEncodeDate(static_cast<Word>(std::clamp(y, 0, 65535)), static_cast<Word>(std::clamp(m, 0, 65535)),
                     static_cast<Word>(std::clamp(d, 0, 65535)), date))
    return false;
  Integer h = 0, n = 0, sec = 0;
  while (i < t.size() && t[i] == u' ') ++i;
  // The time is optional. When it is present, hours are required and minutes and seconds may
  // follow; any character left over makes the whole text fail.
  if (i < t.size()) {
    if (!number(h, 2)) return false;
    if (i < t.size() && t[i] == fs.TimeSeparator) {
      ++i;
      if (!number(n, 2)) return false;
      if (i < t.size() && t[i] == fs.TimeSeparator) {
        ++i;
        if (!number(sec, 2)) return false;
      }
    }
    if (i != t.size()) return false;
  }
  TDateTime time;
  // Without a time part, h, n and sec stay 0, so the result is midnight of the date.
  if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(n), static_cast<Word>(sec), 0, time)) return false;
  // For a negative date value the time is subtracted, so the magnitude of the fractional part
  // still carries the time of day.
  value = date + (date < 0 ? -time : time);
  return true;
}

// Every comparator below returns through here, so the same flag reverses all of them.
int Directed(int r) { return sort_descending ? -r : r; }

}  // namespace

// ---------------------------------------------------------------------------
// Tab fields

string PreTabPart(std::u16string_view line) {
  const std::size_t tab = line.find(u'\t');
  // A line without a tab gives an empty text here, unlike PreTabPathAndFilenameOf, which returns
  // the whole line.
  return tab == std::u16string_view::npos ? string() : string(line.substr(0, tab));
}

string AfterTabPart(std::u16string_view line, Integer n) {
  std::u16string_view f;
  // Fields count from 0, so n = 1 is the text after the first tab. An n below 1 or a missing field
  // gives an empty text.
  if (n < 1 || !Field(line, n, f)) return {};
  return string(f);
}

Integer AfterTabIntegerOf(std::u16string_view line, Integer n) {
  std::u16string_view f;
  if (!Field(line, n, f)) return -1;
  Integer v;
  // A missing field or one that does not parse gives -1, so such lines sort together at the value
  // -1.
  return TryStrToInt(DigitsOnlyOf(f), v) ? v : -1;
}

Single AfterTabFloatOf(std::u16string_view line, Integer n) {
  std::u16string_view f;
  double v;
  // A field that is missing, unparsable, or infinite once it becomes a Single gives -1.
  if (!Field(line, n, f) || !TryStrToFloat(Trim(f), v) || !std::isfinite(static_cast<Single>(v))) return -1;
  return static_cast<Single>(v);
}

bool TryAfterTabDateOf(std::u16string_view line, Integer n, TDateTime& value) {
  std::u16string_view f;
  return Field(line, n, f) && TryStrToDateTime(f, Global_StringToDateTimeFormat, value);
}

TDateTime AfterTabDateOf(std::u16string_view line, Integer n) {
  TDateTime v;
  // A date that cannot be read counts as the current moment, so such lines sort as "now".
  return TryAfterTabDateOf(line, n, v) ? v : Now();
}

string PreTabPathAndFilenameOf(std::u16string_view line) {
  std::u16string_view f;
  // Field 0 always exists, so a line without a tab yields the whole line.
  Field(line, 0, f);
  return string(f);
}

string PreTabFilenameOf(std::u16string_view line) { return ExtractFileName(PreTabPathAndFilenameOf(line)); }

Integer IndexOfPreTabFnameOnly(const TStringList& list, std::u16string_view name) {
  // The search runs from the end and returns the last match. It compares the whole pre-tab text,
  // path included, exactly and with case.
  for (Integer i = list.Count() - 1; i >= 0; --i)
    if (PreTabPathAndFilenameOf(list[i]) == name) return i;
  return -1;
}

string AddWithTab(std::u16string_view first, std::u16string_view second) {
  // Only an empty first part drops the tab. An empty second part still leaves a trailing tab.
  if (first.empty()) return string(second);
  return string(first) + u'\t' + string(second);
}

// ---------------------------------------------------------------------------
// Tab-field comparisons

bool sort_descending = false;

int StringListCompareStringsFilenamePreTab(TStringList& list, Integer index1, Integer index2) {
  // Only the file-name part is compared, upper-cased, so folders and letter case do not affect the
  // order.
  return Directed(Compare2Strings(UnicodeUpperCase(PreTabFilenameOf(list[index1])),
                                  UnicodeUpperCase(PreTabFilenameOf(list[index2]))));
}

int StringListCompareStringsDateAfterTab(TStringList& list, Integer index1, Integer index2, Integer field) {
  return Directed(CompareDates(AfterTabDateOf(list[index1], field), AfterTabDateOf(list[index2], field)));
}
int StringListCompareStringsDateAfterTab(TStringList& list, Integer index1, Integer index2) {
  return StringListCompareStringsDateAfterTab(list, index1, index2, 1);
}

int StringListCompareStringsIntegerAfterTab(TStringList& list, Integer index1, Integer index2, Integer field) {
  return Directed(CompareLongints(AfterTabIntegerOf(list[index1], field), AfterTabIntegerOf(list[index2], field)));
}
int StringListCompareStringsIntegerAfterTab(TStringList& list, Integer index1, Integer index2) {
  return StringListCompareStringsIntegerAfterTab(list, index1, index2, 1);
}
int StringListCompareStringsIntegerAfterTab2(TStringList& list, Integer index1, Integer index2) {
  return StringListCompareStringsIntegerAfterTab(list, index1, index2, 2);
}
int StringListCompareStringsIntegerAfterTab3(TStringList& list, Integer index1, Integer index2) {
  return StringListCompareStringsIntegerAfterTab(list, index1, index2, 3);
}

namespace {
int CompareFloatField(TStringList& list, Integer index1, Integer index2, Integer field) {
  return Directed(CompareSingles(AfterTabFloatOf(list[index1], field), AfterTabFloatOf(list[index2], field)));
}
}  // namespace
int StringListCompareStringsFloatAfterTab(TStringList& list, Integer index1, Integer index2) {
  return CompareFloatField(list, index1, index2, 1);
}
int StringListCompareStringsFloatAfterTab2(TStringList& list, Integer index1, Integer index2) {
  return CompareFloatField(list, index1, index2, 2);
}
int StringListCompareStringsFloatAfterTab3(TStringList& list, Integer index1, Integer index2) {
  return CompareFloatField(list, index1, index2, 3);
}

// The flag stays set after the sort, so a later direct CustomSort with these comparators keeps
// this direction.
void SetSortDescendingAndSort(bool descending, TStringList& list, TStringListSortCompare compare) {
  sort_descending = descending;
  list.CustomSort(compare);
}

// ---------------------------------------------------------------------------
// Splitting and joining

std::vector<string> StringArrayFromString(WideChar separator, std::u16string_view text) {
  std::vector<string> pieces;
  // Separators up to the space code, such as tab, CR or space, also trim each piece; other
  // separators keep pieces as they are.
  const bool trim = separator <= 0x20;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = text.find(separator, start);
    // For "a,,b," with ',' the pieces are "a", "", "b" and "". An empty text still gives one empty
    // piece.
    const std::u16string_view piece = text.substr(start, sep == std::u16string_view::npos ? sep : sep - start);
    pieces.push_back(trim ? Trim(piece) : string(piece));
    if (sep == std::u16string_view::npos) break;
    start = sep + 1;
    // An LF right after the separator is skipped, so splitting "a\r\nb" on CR gives "a" and "b".
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  return pieces;
}

std::unique_ptr<TStringList> StringListFromString(std::u16string_view text, WideChar separator) {
  auto list = std::make_unique<TStringList>();
  for (auto& p : StringArrayFromString(separator, text)) list->Add(p);
  return list;
}

// Splits at every separator and gives quotes no special meaning. "a,b," gives "a", "b" and "". An
// empty text gives 0 lines.
Integer StringToStringListAllowDoubleQuotes(WideChar separator, std::u16string_view text, TStringList& list) {
  list.Clear();
  if (text.empty()) return 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = text.find(separator, start);
    list.Add(string(text.substr(start, sep == std::u16string_view::npos ? sep : sep - start)));
    if (sep == std::u16string_view::npos) break;
    start = sep + 1;
  }
  return list.Count();
}

Integer StringToStringList(WideChar separator, std::u16string_view text, TStringList& list) {
  list.Clear();
  if (text.empty()) return 0;
  // Quote characters are dropped. A closing quote ends its piece, and a separator right after it
  // adds nothing more: a,"b",c gives "a", "b" and "c".
  bool in_quotes = false;
  bool after_quote = false;
  string piece;
  for (char16_t c : text) {
    if (c == u'"') {
      in_quotes = !in_quotes;
      if (!in_quotes) {  // a quoted stretch closes: its piece is done
        list.Add(piece);
        piece.clear();
      }
      after_quote = true;
      continue;
    }
    if (c == separator) {
      if (!after_quote) {
        list.Add(piece);
        piece.clear();
      }
      after_quote = false;
      continue;
    }
    piece += c;
    after_quote = false;
  }
  list.Add(piece);
  // A negative count marks a quote left open: a,"b gives the 2 lines "a" and "b", and the result
  // is -2.
  return in_quotes ? -list.Count() : list.Count();
}

std::unique_ptr<TStringList> CommaSeparatedStrings(std::u16string_view text) {
  auto list = std::make_unique<TStringList>();
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = text.find(u',', start);
    // Pieces are trimmed. Empty pieces inside the text are kept but an empty last one is dropped:
    // "a, ,b," gives "a", "" and "b".
    const string piece = Trim(text.substr(start, sep == std::u16string_view::npos ? sep : sep - start));
    if (sep == std::u16string_view::npos) {
      if (!piece.empty()) list->Add(piece);
      break;
    }
    list->Add(piece);
    start = sep + 1;
  }
  return list;
}

// Empty items are skipped and a negative first_index starts at 0. With max_length 5 and items
// "abc", "de" and "f", the text reaches "abc,de" (6 units) while an item remains, so a space and
// the catalogue's "etc." text are appended and the loop stops.
string StringListToString(WideChar separator, const TStringList& list, Integer first_index, Integer max_length) {
  string r;
  for (Integer i = std::max(first_index, 0); i < list.Count(); ++i) {
    if (list[i].empty()) continue;
    if (!r.empty()) r += separator;
    r += list[i];
    if (static_cast<Int64>(r.size()) >= max_length && i + 1 < list.Count()) {
      r += u" ";
      r += CatalogueText(CV_N_("etc."));
      break;
    }
  }
  return r;
}

// Blank lines yield no entry, so an index into the result need not match the line's index in list.
std::vector<std::unique_ptr<TStringList>> ArrayOfStringlists(const TStringList& list) {
  std::vector<std::unique_ptr<TStringList>> r;
  for (Integer i = 0; i < list.Count(); ++i) {
    if (list[i].empty()) continue;
    auto pieces = std::make_unique<TStringList>();
    StringToStringList(u'\t', list[i], *pieces);
    r.push_back(std::move(pieces));
  }
  return r;
}

TStringHalves StringHalvesSplitAtMark(std::u16string_view text, std::u16string_view mark) {
  // Splits at the first occurrence of mark only. An empty or absent mark gives the whole text and
  // an empty second half.
  const std::size_t at = mark.empty() ? std::u16string_view::npos : text.find(mark);
  if (at == std::u16string_view::npos) return {string(text), string()};
  return {string(text.substr(0, at)), string(text.substr(at + mark.size()))};
}

string AddToListWithSeparatorIfNeeded(std::u16string_view list_text, std::u16string_view item,
                                      std::u16string_view separator) {
  string r(list_text);
  // The separator goes only between entries, but an empty item is still appended after it.
  if (!r.empty()) r += separator;
  r += item;
  return r;
}

string FolderNamesAsText(const TStringList& folders, Integer last_index) {
  string r;
  // A last_index past the end is clamped to the last folder. A negative one gives an empty text.
  const Integer last = std::min(last_index, folders.Count() - 1);
  for (Integer i = 0; i <= last; ++i) {
    if (i > 0) r += u'+';
    const string& p = folders[i];
    const std::size_t d = p.find_last_of(u"\\/");
    // Keeps what follows the last back or forward slash: "C:\a\b" and "d/e" give "b+e". A folder
    // ending in a slash contributes an empty name.
    r += d == string::npos ? p : p.substr(d + 1);
  }
  return r;
}

std::unique_ptr<TStringList> StringlistFromStringWithHexColourWords(std::u16string_view text) {
  auto list = std::make_unique<TStringList>();
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find(u"<#", pos);
    const std::size_t close = open == std::u16string_view::npos ? open : text.find(u'>', open + 2);
    // A "<#" with no closing ">" ends the scan, and the rest of the text becomes the last line.
    if (close == std::u16string_view::npos) break;
    Int64 colour;
    // The text between "<#" and ">" gets a "$" prefix and must parse as Int64, or EConvertError is
    // thrown.
    const string hex = u"$" + string(text.substr(open + 2, close - open - 2));
    if (!TryStrToInt64(hex, colour)) throw EConvertError("'" + std::string(hex.begin(), hex.end()) + "' is not a valid integer value");
    list->Add(string(text.substr(pos, open - pos)));
    // For "ab<#FF> cd" the list gets "ab", then the single space carrying the value in its object
    // slot, and the next round starts at "cd". Without a following space, the value is parsed but
    // nothing carries it.
    const std::size_t space = close + 1 < text.size() && text[close + 1] == u' ' ? close + 1 : std::u16string_view::npos;
    if (space != std::u16string_view::npos) {
      list->AddObject(string(text.substr(close + 1, space - close)),
                      reinterpret_cast<void*>(static_cast<std::intptr_t>(static_cast<Integer>(colour))));
      pos = space + 1;
    } else {
      pos = close + 1;
    }
  }
  list->Add(string(text.substr(std::min(pos, text.size()))));
  return list;
}

string FromColumnedWidestringToVerticalTabbed(std::u16string_view text, WideChar column_char) {
  string r(text);
  std::replace(r.begin(), r.end(), column_char, u'\v');
  return r;
}

std::unique_ptr<TStringList> FromColumnedWidestringListToVerticalTabbed(std::u16string_view text,
                                                                        WideChar column_char) {
  auto list = std::make_unique<TStringList>();
  // Once the column characters are vertical tabs, SetText splits the text into lines.
  list->SetText(FromColumnedWidestringToVerticalTabbed(text, column_char));
  return list;
}

string GetTextFromFile(const string& file_name) {
  // A missing file gives an empty text. Otherwise the text is whatever TStringList's Text produces
  // after loading.
  if (!DriveAndFileExist(file_name)) return {};
  TStringList list;
  list.LoadFromFile(file_name);
  return list.Text();
}

// ---------------------------------------------------------------------------
// List maintenance

void TrimAStringlist(TStringList& list, bool keep_single_blank_lines, const TPercentCallback& progress,
                     bool& success) {
  success = true;
  auto report = [&](Integer i) {
    if (!progress) return;
    MyYieldProcess();
    // The max with 1 keeps the division away from zero. Progress is reported only for lines that
    // are blank or changed.
    progress(static_cast<Integer>(static_cast<Int64>(i) * 100 / std::max(list.Count(), 1)));
  };
  // The loop stops before the last line, so the last line is never trimmed or deleted.
  for (Integer i = 0; i < list.Count() - 1;) {
    const string trimmed = Trim(list[i]);
    if (trimmed.empty()) {
      report(i);
      // Text that is blank after trimming is deleted unless single blank lines are kept and the
      // next line is non-empty. With keep set, "", "" and "x" become "" and "x".
      if (!keep_single_blank_lines || list[i + 1].empty()) {
        list.Delete(i);
        continue;
      }
    } else if (trimmed.size() != list[i].size()) {
      report(i);
      // The padded line becomes its trimmed text plus one space: "  ab  " gives "ab ".
      list.SetString(i, trimmed + u" ");
    }
    ++i;
  }
}

void StringListRemoveLinesMeetingCondition(TStringList* list, const std::function<bool(const string&)>& test) {
  if (list == nullptr) return;
  // The scan runs backwards so a deletion never shifts an index still to be tested. A null list is
  // ignored.
  for (Integer i = list->Count() - 1; i >= 0; --i)
    if (test(list->Strings(i))) list->Delete(i);
}

std::unique_ptr<TStringList> StringListRemovingAnyLines(
    const TStringList& list, const std::function<void(const string& line, TConvertedStringAnd2BooleansRec&)>& fn) {
  auto r = std::make_unique<TStringList>();
  for (Integer i = 0; i < list.Count(); ++i) {
    TConvertedStringAnd2BooleansRec rec;
    fn(list[i], rec);
    // chuck drops the line. Otherwise convert_it chooses between the converted text and the
    // original line.
    if (rec.chuck) continue;
    r->Add(rec.convert_it ? rec.converted : list[i]);
  }
  return r;
}

void RandomReduceStringlist(TStringList& list, Integer n) {
  if (n < 0) return;
  // The generator is seeded once and shared by every call.
  static std::mt19937 rng(std::random_device{}());
  // Random lines are deleted until n remain. An n of at least Count, or a negative n, deletes
  // nothing.
  while (list.Count() > n) {
    std::uniform_int_distribution<Integer> pick(0, list.Count() - 1);
    list.Delete(pick(rng));
  }
}

void ReverseAStringList(TStringList& list) {
  const Integer n = list.Count();
  if (n < 2) return;
  list.SetSorted(false);  // a reversed list is no longer in the list's order
  for (Integer i = 0, j = n - 1; i < j; ++i, --j) list.Exchange(i, j);
}

// Walks the lines as integers and stops at the first value at or above n. On "1" and "5", n = 3 is
// inserted at index 1, giving "1", "3" and "5"; an equal value leaves the list alone.
void ForceItemsToInclude(TStringList& list, Integer n) {
  const string s = IntToStr(n);
  for (Integer i = 0; i < list.Count(); ++i) {
    const Integer v = StrToInt(list[i]);
    if (v == n) return;
    if (v > n) {
      list.Insert(i, s);
      return;
    }
  }
  list.Add(s);
}

void FormatStringListWithPOintersAsSingles(TStringList& list, std::u16string_view separator, Integer decimals) {
  // decimals = 2 gives the pattern "%0.2n", so each line gains separator plus the number with 2
  // decimals.
  const string pattern = u"%0." + IntToStr(decimals) + u"n";
  for (Integer i = 0; i < list.Count(); ++i) {
    // The object slot's low 32 bits are read back as the bits of a Single.
    const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list.Objects(i)));
    Single f;
    std::memcpy(&f, &bits, sizeof f);
    list.SetString(i, list[i] + string(separator) + Format(pattern, {static_cast<double>(f)}));
  }
}

string StringListAsStringWithPointersFormattedAs(const TStringList& list, std::u16string_view pattern) {
  string r;
  for (Integer i = 0; i < list.Count(); ++i) {
    const auto v = static_cast<Integer>(reinterpret_cast<std::intptr_t>(list.Objects(i)));
    r += list[i];
    // Each line is followed directly, with no separator, by its object slot's value as an Integer
    // formatted with pattern.
    r += Format(pattern, {v});
  }
  return r;
}

string RelationshipRequirements(const TConcgramMutualChecks& checks) {
  string r;
  for (int m = 0; m < kMutualInfoStatsCount; ++m) {
    const auto& p = checks.proc_settings[m];
    if (!p.do_it) continue;
    if (!r.empty()) r += u",";
    // Each enabled statistic adds its choice name and its threshold to 3 decimals, joined with
    // commas.
    r += Format(u"%s %.3n", {MutualInfoChoices(static_cast<TMutualInfoStats>(m)), static_cast<double>(p.threshold)});
  }
  return r;
}

string OutputConvertedStr(TOutput_results_case how, std::u16string_view s) {
  switch (how) {
    case upper_case_output: return UnicodeUpperCase(s);
    case title_case_output: return TitleCasedString(s, false);
    case lower_case_output: return UnicodeLowerCase(s);
    default: return string(s);
  }
}

// ---------------------------------------------------------------------------
// Custom sort

namespace {
int CompareOrderItems(TStringList& list, Integer a, Integer b) {
  const auto la = list[a].size(), lb = list[b].size();
  // Longer items sort first, so NormalisedLineForCustomSort replaces a long item before any
  // shorter item it contains.
  if (la != lb) return la > lb ? -1 : 1;  // longest first
  return CrudeStringComparison(list[a], list[b]);
}
int CompareCrude(TStringList& list, Integer a, Integer b) { return CrudeStringComparison(list[a], list[b]); }
}  // namespace

std::unique_ptr<TStringList> CustomSortPreparedStringlist(std::u16string_view order_text) {
  auto items = CommaSeparatedStrings(order_text);
  auto order = std::make_unique<TStringList>();
  Integer rank = 0;
  for (Integer i = 0; i < items->Count(); ++i) {
    if ((*items)[i].empty()) continue;
    // The rank follows the position among non-empty items and is kept in the object slot, so it
    // survives the length sort.
    order->AddObject((*items)[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(rank++)));
  }
  order->CustomSort(CompareOrderItems);
  return order;
}

// Each occurrence of an item is overwritten with the code 64 + rank, so earlier items get lower
// codes. Marked positions are not searched from again. With "apple,app", a line starting "apple"
// has positions 0 to 4 marked with code 64, and "app" is then searched only from position 5.
string NormalisedLineForCustomSort(std::u16string_view line, const TStringList& order) {
  string r(line);
  std::vector<bool> marked(line.size(), false);
  for (Integer k = 0; k < order.Count(); ++k) {
    const string& item = order[k];
    if (item.empty()) continue;
    const auto first_unmarked = std::find(marked.begin(), marked.end(), false);
    // Once every position is marked, no further item can change the line.
    if (first_unmarked == marked.end()) break;
    const auto rank = static_cast<Integer>(reinterpret_cast<std::intptr_t>(order.Objects(k)));
    const auto code = static_cast<char16_t>(64 + rank);
    std::size_t from = static_cast<std::size_t>(first_unmarked - marked.begin());
    while (true) {
      const std::size_t at = line.find(item, from);
      if (at == std::u16string_view::npos) break;
      for (std::size_t p = at; p < at + item.size(); ++p) {
        r[p] = code;
        marked[p] = true;
      }
      from = at + item.size();
    }
  }
  return r;
}

std::unique_ptr<TStringList> CustomLinesSorted(const TStringList& lines, const TStringList& order) {
  auto r = std::make_unique<TStringList>();
  for (Integer i = 0; i < lines.Count(); ++i)
    r->AddObject(NormalisedLineForCustomSort(lines[i], order), reinterpret_cast<void*>(static_cast<std::intptr_t>(i)));
  r->CustomSort(CompareCrude);
  for (Integer i = 0; i < r->Count(); ++i)
    r->SetString(i, lines[static_cast<Integer>(reinterpret_cast<std::intptr_t>(r->Objects(i)))]);
  return r;
}

// ---------------------------------------------------------------------------
// Classes

TNotifyStringlist::TNotifyStringlist(TTellCountEvent on_tell_contagem) : OnTellContagem(std::move(on_tell_contagem)) {}

void TNotifyStringlist::SetTextStr(std::u16string_view text) {
  BeginUpdate();
  Clear();
  Integer count = 0;
  auto add = [&](std::u16string_view line) {
    Add(string(line));
    ++count;
    // (count & 0xFF) == 0xFF fires at 255, 511, 767 and so on. A final call after EndUpdate
    // reports the total.
    if ((count & 0xFF) == 0xFF && OnTellContagem) OnTellContagem(count);
  };
  std::size_t i = 0;
  // A custom break is matched exactly. With CRLF or an empty break, a CR, an LF or a CRLF each end
  // a line.
  if (line_break != u"\r\n" && !line_break.empty()) {
    while (i < text.size()) {
      const std::size_t at = text.find(line_break, i);
      if (at == std::u16string_view::npos) {
        add(text.substr(i));
        break;
      }
      add(text.substr(i, at - i));
      i = at + line_break.size();
    }
  } else {
    while (i < text.size()) {
      std::size_t e = i;
      while (e < text.size() && text[e] != u'\r' && text[e] != u'\n') ++e;
      add(text.substr(i, e - i));
      if (e < text.size() && text[e] == u'\r') ++e;
      // A trailing break adds no empty last line, but "\r\r" gives an empty line between the two
      // CRs.
      if (e < text.size() && text[e] == u'\n') ++e;
      i = e;
    }
  }
  EndUpdate();
  if (OnTellContagem) OnTellContagem(count);
}

bool TFilenamesStringlist::IsAnExistingFilename(const string& s) { return !s.empty() && DriveAndFileExist(s); }

string TFilenamesStringlist::FilenameInLine(std::u16string_view line) {
  for (Integer n = 0;; ++n) {
    std::u16string_view f;
    // Fields are tried from 0 upward; the first that names an existing file wins, and with none
    // the result is empty.
    if (!Field(line, n, f)) return {};
    if (IsAnExistingFilename(string(f))) return string(f);
  }
}

void TFilenamesStringlist::ReduceToExistingFilenames() {
  // Lines without an existing file are deleted, and the rest are cut down to that file name. The
  // scan runs backwards so deletions do not disturb it.
  for (Integer i = Count() - 1; i >= 0; --i) {
    const string name = FilenameInLine(Strings(i));
    if (name.empty())
      Delete(i);
    else
      SetString(i, name);
  }
}

TInsertedTextRec TInsertedTextPositionList::GetOne(Integer i, TInsertedTextHolder** holder) const {
  // An index out of range throws EListError. holder, when given, receives the holder still owned
  // by the list, and the record is returned by value.
  if (i < 0 || i >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(i) + u")");
  if (holder) *holder = holders_[static_cast<std::size_t>(i)].get();
  return holders_[static_cast<std::size_t>(i)]->data;
}

}  // namespace cv
