#include "controls/readandsaveini.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls/file_folder_open_dlg.h"
#include "controls/user_and_system_utils.h"
#include "files/file_names.h"
#include "files/file_utils.h"
#include "files/ini_file_base.h"
#include "files/my_frame_unit.h"
#include "files/wingenok_paths.h"
#include "platform/classes.h"
#include "platform/input_controls.h"
#include "platform/list_box.h"
#include "platform/sysutils.h"
#include "progress/my_adv_combo.h"
#include "services/wingenok.h"
#include "text/number_notation.h"

namespace cv {

bool MEMINI_include_Listboxes = false;
bool MEMINI_include_Memos = false;

namespace {

// Memos and file histories keep this many entries at most.
constexpr Integer kMaxStoredLines = 50;

constexpr std::u16string_view kKeyChecked = u"checked";
constexpr std::u16string_view kKeyIndex = u"i";
constexpr std::u16string_view kKeyValue = u"value";
constexpr std::u16string_view kKeyText = u"text";

// The marker object of a checked entry, as ReadMultiString gives it.
void* const kEntryMarker = reinterpret_cast<void*>(static_cast<std::uintptr_t>(1));

// The section that lists the sections a form wrote last time.  A control's
// name is an identifier, so no control's section can be called this.
string FormMarkerSection(const TComponent& form) {
  return form.Name().empty() ? string() : u"form:" + form.Name();
}

struct TWalk {
  TMyMemIniFile& ini;
  bool writing;
  TStringList written;  // the sections this save wrote, in order
};

// ---------------------------------------------------------------------------
// Dates as text in the user's format

// The order of day, month and year in a date picture ("M/d/yyyy": M d y).
std::vector<char16_t> DateOrder(std::u16string_view picture) {
  std::vector<char16_t> order;
  for (char16_t c : picture) {
    char16_t k = 0;
    if (c == u'd' || c == u'D') k = u'd';
    if (c == u'm' || c == u'M') k = u'm';
    if (c == u'y' || c == u'Y') k = u'y';
    if (k != 0 && std::find(order.begin(), order.end(), k) == order.end()) order.push_back(k);
  }
  if (order.size() != 3) order = {u'm', u'd', u'y'};
  return order;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetterUnit(char16_t c) { return !IsAsciiDigit(c) && c > u' ' && std::u16string_view(u"/-.,:;").find(c) == std::u16string_view::npos; }

// Reads a date written by DateToStr with `fs`: its numbers in the order of
// the short date picture, a month also by name, day names passed over.  Two
// numbers are the day and month of the current year; a year of one or two
// digits is placed by the two-digit year window.  False when the text is
// none of these or names no real date.
bool TryReadDate(std::u16string_view text, const TFormatSettings& fs, TDateTime& out) {
  std::vector<Integer> numbers;
  std::vector<std::size_t> number_widths;
  Integer month_by_name = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (IsAsciiDigit(c)) {
      std::size_t j = i;
      while (j < text.size() && IsAsciiDigit(text[j])) ++j;
      if (j - i > 4 || numbers.size() >= 3) return false;
      Integer v = 0;
      for (std::size_t k = i; k < j; ++k) v = v * 10 + (text[k] - u'0');
      numbers.push_back(v);
      number_widths.push_back(j - i);
      i = j;
    } else if (IsLetterUnit(c)) {
      std::size_t j = i;
      while (j < text.size() && IsLetterUnit(text[j])) ++j;
      const std::u16string_view word = text.substr(i, j - i);
      bool known = false;
      for (Integer m = 0; m < 12 && !known; ++m) {
        if (SameText(word, fs.ShortMonthNames[static_cast<std::size_t>(m)]) ||
            SameText(word, fs.LongMonthNames[static_cast<std::size_t>(m)])) {
          if (month_by_name != 0) return false;
          month_by_name = m + 1;
          known = true;
        }
      }
      for (std::size_t d = 0; d < 7 && !known; ++d)
        known = SameText(word, fs.ShortDayNames[d]) || SameText(word, fs.LongDayNames[d]);
      if (!known) return false;
      i = j;
    } else {
      ++i;
    }
  }
  Word cur_year, cur_month, cur_day;
  DecodeDate(cv::Date(), cur_year, cur_month, cur_day);
  Integer day = 0, month = month_by_name, year = -1;
  std::size_t year_width = 4;
  const bool without_year = numbers.size() + (month_by_name != 0 ? 1 : 0) == 2;
  std::size_t n = 0;
  for (char16_t k : DateOrder(fs.ShortDateFormat)) {
    if (k == u'm' && month_by_name != 0) continue;
    if (k == u'y' && without_year) continue;
    if (n >= numbers.size()) return false;
    if (k == u'd') day = numbers[n];
    if (k == u'm') month = numbers[n];
    if (k == u'y') {
      year = numbers[n];
      year_width = number_widths[n];
    }
    ++n;
  }
  if (n != numbers.size()) return false;
  if (year < 0) {
    year = cur_year;
  } else if (year_width <= 2) {
    // The hundred years that end `window` years from now, as Delphi reads
    // two-digit years.
    const Integer start = cur_year - fs.TwoDigitYearCenturyWindow;
    year += start / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && year < start) year += 100;
  }
  if (day < 1 || month < 1 || month > 12 || year < 1 || year > 9999) return false;
  return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), out);
}

// ---------------------------------------------------------------------------
// Lists

// The entries of a section written by WriteMultiString, and only those: the
// other keys of the section ("text", "i") are not entries.
void ReadEntriesOnly(const TMyMemIniFile& ini, std::u16string_view section, TStringList& out) {
  TStringList lines;
  ini.ReadSectionValues(section, lines);
  for (Integer i = 0; i < lines.Count(); ++i) {
    const string& line = lines[i];
    const std::size_t eq = line.find(u'=');
    if (eq == string::npos || eq < 4 || line[0] != u'[' || line[eq - 1] != u']') continue;
    const char16_t kind = line[1];
    if (kind != u'v' && kind != u'c') continue;
    const bool marked = kind == u'c' && MEMINI_include_checklistbox_checkeds;
    out.AddObject(line.substr(eq + 1), marked ? kEntryMarker : nullptr);
  }
}

// The texts of a multi-string section, without objects (the markers are
// not the caller's pointers).
void ReadTexts(const TMyMemIniFile& ini, std::u16string_view section, TStringList& out,
               std::vector<bool>* marked = nullptr) {
  TStringList entries;
  ini.ReadMultiString(section, entries);
  out.Clear();
  for (Integer i = 0; i < entries.Count(); ++i) {
    out.Add(entries[i]);
    if (marked != nullptr) marked->push_back(entries.Objects(i) != nullptr);
  }
}

template <class Control>
void SelectStoredIndex(const TWalk& w, const string& section, Control& c, Integer count) {
  const Integer i = w.ini.ReadInteger(section, kKeyIndex, -1);
  if (i >= 0 && i < count) c.SetItemIndex(i);
}

// ---------------------------------------------------------------------------
// The kinds

void ListBox(TWalk& w, const string& section, TCustomListBox& box) {
  auto* check = dynamic_cast<TCheckListBox*>(&box);
  const bool with_checks = MEMINI_include_checklistbox_checkeds && check != nullptr;
  if (w.writing) {
    TStringList items;
    for (Integer i = 0; i < box.Items().Count(); ++i) {
      void* obj = with_checks ? (check->Checked(i) ? kEntryMarker : nullptr) : box.Items().Objects(i);
      items.AddObject(box.Items()[i], obj);
    }
    w.ini.WriteMultiString(section, items);
    w.ini.WriteInteger(section, kKeyIndex, box.ItemIndex());
    return;
  }
  TStringList items;
  std::vector<bool> marked;
  ReadTexts(w.ini, section, items, &marked);
  box.AssignItems(items);
  if (with_checks)
    for (Integer i = 0; i < items.Count(); ++i) check->SetChecked(i, marked[static_cast<std::size_t>(i)]);
  SelectStoredIndex(w, section, box, box.Items().Count());
}

void CheckGroup(TWalk& w, const string& section, TCheckGroup& group) {
  for (Integer n = 0; n < group.Items().Count(); ++n) {
    const string key = string(kKeyChecked) + IntToStr(n);
    if (w.writing) {
      w.ini.WriteBool(section, key, group.Checked(n));
    } else {
      group.SetChecked(n, w.ini.ReadBool(section, key, false));
    }
  }
}

void DatePicker(TWalk& w, const string& section, TDateTimePicker& picker) {
  if (w.writing) {
    w.ini.WriteString(section, kKeyText, DateToStr(picker.Date(), UserDefaultFormatSettings));
    return;
  }
  TDateTime d;
  if (TryReadDate(w.ini.ReadString(section, kKeyText, u""), UserDefaultFormatSettings, d)) picker.SetDate(d);
}

template <class Control>
void CheckState(TWalk& w, const string& section, Control& c) {
  if (w.writing) {
    w.ini.WriteBool(section, kKeyChecked, c.Checked());
  } else {
    c.SetChecked(w.ini.ReadBool(section, kKeyChecked, false));
  }
}

void SpinEdit(TWalk& w, const string& section, TSpinEdit& spin) {
  const bool floating = spin.SpinType() == sptFloat;
  if (w.writing) {
    if (floating) {
      w.ini.WriteFloat(section, kKeyValue, spin.FloatValue());
    } else {
      w.ini.WriteInteger(section, kKeyValue, spin.Value());
    }
  } else if (floating) {
    spin.SetFloatValue(w.ini.ReadFloat(section, kKeyValue, 0));
  } else {
    spin.SetValue(w.ini.ReadInteger(section, kKeyValue, 0));
  }
}

void RadioGroup(TWalk& w, const string& section, TRadioGroup& group) {
  if (w.writing) {
    w.ini.WriteInteger(section, kKeyIndex, group.ItemIndex());
  } else {
    SelectStoredIndex(w, section, group, group.Items().Count());
  }
}

void WriteComboItems(TWalk& w, const string& section, TAdvCustomCombo& combo) {
  w.ini.WriteMultiString(section, combo.Items());
  w.ini.WriteInteger(section, kKeyIndex, combo.ItemIndex());
}

void ReadComboItems(TWalk& w, const string& section, TAdvCustomCombo& combo) {
  TStringList items;
  ReadTexts(w.ini, section, items);
  // The file keeps only the texts.  An item the combo already has keeps
  // what it stands for (a style combo's items carry their style), so a read
  // never leaves an item that names one thing and means another.
  for (Integer i = 0; i < items.Count(); ++i) {
    const Integer was = combo.Items().IndexOf(items[i]);
    if (was >= 0) items.SetObject(i, combo.Items().Objects(was));
  }
  combo.Items().Assign(items);
  SelectStoredIndex(w, section, combo, combo.Items().Count());
}

void FilterCombo(TWalk& w, const string& section, TmyAdvFilterCombo& combo) {
  if (!w.writing) {
    ReadComboItems(w, section, combo);
    if (combo.Filter().size() > 20 && combo.Items().Count() < 2) combo.BuildList();
    return;
  }
  const string text = combo.Text();
  if (!text.empty() && text.find(u'.') != string::npos && combo.Items().IndexOf(text) < 0) {
    Integer found = -1;
    for (Integer i = 0; i < combo.Items().Count() && found < 0; ++i)
      if (SameText(combo.GetAFileMask(i), text)) found = i;
    if (found >= 0) {
      combo.SetItemIndex(found);
    } else {
      combo.InsertLastText(text);
    }
  }
  WriteComboItems(w, section, combo);
}

void Combo(TWalk& w, const string& section, TAdvCustomCombo& combo) {
  if (!w.writing) {
    ReadComboItems(w, section, combo);
    return;
  }
  // The text comes back selected: an item of the same text (compared
  // exactly, as the text will be shown) is chosen, else the text goes on top.
  const string text = combo.Text();
  Integer same = -1;
  for (Integer i = 0; i < combo.Items().Count() && same < 0; ++i)
    if (combo.Items()[i] == text) same = i;
  if (same < 0) {
    combo.Items().Insert(0, text);
    same = 0;
  }
  if (combo.ItemIndex() != same) combo.SetItemIndex(same);
  WriteComboItems(w, section, combo);
}

void Memo(TWalk& w, const string& section, TCustomMemo& memo) {
  if (w.writing) {
    w.ini.WriteMultiString(section, memo.Lines(), kMaxStoredLines);
  } else {
    ReadTexts(w.ini, section, memo.Lines());
  }
}

void FileHistory(TWalk& w, const string& section, TFileNameEdit& edit) {
  TStringList& files = edit.FileList();
  if (w.writing) {
    TStringList stored;
    for (Integer i = 0; i < files.Count() && i < kMaxStoredLines; ++i)
      stored.AddObject(AppliedDriveToken(files[i]), files.Objects(i));
    w.ini.WriteMultiString(section, stored, kMaxStoredLines);
    w.ini.WriteString(section, kKeyText, AppliedDriveToken(edit.Text()));
    return;
  }
  TStringList entries;
  ReadEntriesOnly(w.ini, section, entries);
  for (Integer i = 0; i < entries.Count(); ++i) {
    const string name = ExpandedDriveToken(entries[i], TDriveTokenMode::dtm_file);
    // Reading twice into the same edit adds nothing the second time.
    bool listed = false;
    for (Integer k = 0; k < files.Count() && !listed; ++k) listed = files[k] == name;
    if (!listed) files.AddObject(name, entries.Objects(i));
  }
  edit.SetText(ExpandedDriveToken(w.ini.ReadString(section, kKeyText, u""), TDriveTokenMode::dtm_file));
}

void Edit(TWalk& w, const string& section, TCustomEdit& edit) {
  const bool file_edit = dynamic_cast<TFileNameEdit*>(&edit) != nullptr;
  const bool folder_edit = dynamic_cast<TFolderNameEdit*>(&edit) != nullptr;
  const bool password = !file_edit && !folder_edit && edit.PasswordChar() == u'*';
  if (w.writing) {
    string s = edit.Text();
    if (password) s = PwdToNumStr(s);
    if (file_edit || folder_edit) s = AppliedDriveToken(s);
    w.ini.WriteString(section, kKeyText, s);
    return;
  }
  string s = w.ini.ReadString(section, kKeyText, u"");
  if (password) s = FromNumStr(s);
  if (file_edit) s = ExpandedDriveToken(s, TDriveTokenMode::dtm_file);
  if (folder_edit) s = ExpandedDriveToken(s, TDriveTokenMode::dtm_folder);
  edit.SetText(s);
}

// An edit with a button is an edit of the VCL's kind: its text as it is.
void ButtonEdit(TWalk& w, const string& section, TEditBtn& edit) {
  if (w.writing) {
    w.ini.WriteString(section, kKeyText, edit.Text());
  } else {
    edit.SetText(w.ini.ReadString(section, kKeyText, u""));
  }
}

// The handler of one component.  False when the component is of none of the
// kinds (it is then walked in its turn).
bool HandleComponent(TWalk& w, TComponent* c) {
  // Which kind, first match in this order (a derived class counts as its
  // ancestor's kind); null for a kind that is passed over here.
  std::function<void(const string&)> handler;
  if (auto* box = dynamic_cast<TCustomListBox*>(c)) {
    if (MEMINI_include_Listboxes) handler = [&w, box](const string& s) { ListBox(w, s, *box); };
  } else if (auto* group = dynamic_cast<TCheckGroup*>(c)) {
    handler = [&w, group](const string& s) { CheckGroup(w, s, *group); };
  } else if (auto* picker = dynamic_cast<TDateTimePicker*>(c)) {
    handler = [&w, picker](const string& s) { DatePicker(w, s, *picker); };
  } else if (auto* check = dynamic_cast<TCustomCheckBox*>(c)) {
    handler = [&w, check](const string& s) { CheckState(w, s, *check); };
  } else if (auto* spin = dynamic_cast<TSpinEdit*>(c)) {
    handler = [&w, spin](const string& s) { SpinEdit(w, s, *spin); };
  } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
    handler = [&w, radio](const string& s) { CheckState(w, s, *radio); };
  } else if (auto* rgroup = dynamic_cast<TRadioGroup*>(c)) {
    handler = [&w, rgroup](const string& s) { RadioGroup(w, s, *rgroup); };
  } else if (auto* filter = dynamic_cast<TmyAdvFilterCombo*>(c)) {
    handler = [&w, filter](const string& s) { FilterCombo(w, s, *filter); };
  } else if (auto* combo = dynamic_cast<TAdvCustomCombo*>(c)) {
    handler = [&w, combo](const string& s) { Combo(w, s, *combo); };
  } else if (auto* edit = dynamic_cast<TCustomEdit*>(c)) {
    auto* memo = dynamic_cast<TCustomMemo*>(c);
    auto* file = dynamic_cast<TFileNameEdit*>(c);
    if (dynamic_cast<TRichEdit*>(c) != nullptr) {
      // Formatted text is the tool's own business.
    } else if (memo != nullptr) {
      if (MEMINI_include_Memos) handler = [&w, memo](const string& s) { Memo(w, s, *memo); };
    } else if (file != nullptr && file->MultiSelect()) {
      handler = [&w, file](const string& s) { FileHistory(w, s, *file); };
    } else {
      handler = [&w, edit](const string& s) { Edit(w, s, *edit); };
    }
  } else if (auto* button_edit = dynamic_cast<TEditBtn*>(c)) {
    handler = [&w, button_edit](const string& s) { ButtonEdit(w, s, *button_edit); };
  } else {
    return false;
  }
  const string& section = c->Name();
  if (!handler || section.empty()) return true;
  if (w.writing) {
    // The section holds this save's keys alone.
    w.ini.EraseSection(section);
    w.written.Add(section);
  } else if (!w.ini.SectionExists(section)) {
    // Never saved: the control keeps the state it has.
    return true;
  }
  handler(section);
  return true;
}

void Walk(TWalk& w, TComponent* owner) {
  // A settings page that keeps nothing: none of its controls is saved or
  // restored.
  if (auto* frame = dynamic_cast<TReadAndSaveIniFrame*>(owner); frame != nullptr && !frame->cansavedata) return;
  for (Integer i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    if (c != nullptr && !HandleComponent(w, c)) Walk(w, c);
  }
}

string ProgramIniName() {
  const string program = ProgramFileName();
  return program.empty() ? string() : ChangeFileExt(program, u".ini");
}

string DocumentsIniName() {
  const string program = ProgramIniName();
  if (program.empty()) return {};
  return IncludeTrailingPathDelimiter(GetMyDocumentsCVaneFolder()) + ExtractFileName(program);
}

}  // namespace

// ---------------------------------------------------------------------------
// The drive token

string AppliedDriveToken(std::u16string_view path, std::u16string_view root) {
  if (path.empty() || root.empty() || path.substr(0, root.size()) != root) return string(path);
  return kAppDriveToken + string(path.substr(root.size()));
}

string AppliedDriveToken(std::u16string_view path) {
  if (path.empty() || path[0] != u'/') return string(path);
  const string root = ProgramRoot();
  const string volume = IncludeTrailingPathDelimiter(VolumeOf(string(path)).mount_point);
  if (volume != root) return string(path);
  return AppliedDriveToken(path, root);
}

string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode, std::u16string_view root) {
  if (value.empty()) return {};
  const std::u16string_view token = kAppDriveToken;
  string result = value.substr(0, token.size()) == token ? string(root) + string(value.substr(token.size()))
                                                         : string(value);
  if (mode == TDriveTokenMode::dtm_file) {
    if (!DriveAndFileExist(result)) {
      const string folder = ExtractFilePath(result);
      if (!folder.empty() && DriveAndFolderExist(folder)) result = folder;
    }
  } else if (!DriveAndFolderExist(result) && !DriveAndFileExist(result)) {
    result.clear();
  }
  return result;
}

string ExpandedDriveToken(std::u16string_view value, TDriveTokenMode mode) {
  if (value.empty()) return {};
  return ExpandedDriveToken(value, mode, ProgramRoot());
}

// ---------------------------------------------------------------------------
// The walks

void ReadIniFrom(TMyMemIniFile& ini, TComponent* form) {
  if (form == nullptr) return;
  TWalk w{ini, false, {}};
  Walk(w, form);
}

void SaveIniTo(TMyMemIniFile& ini, TComponent* form) {
  if (form == nullptr) return;
  // The sections this form wrote last time go first, so that a control the
  // form no longer has (or no longer saves) leaves nothing behind.
  const string marker = FormMarkerSection(*form);
  if (!marker.empty()) {
    TStringList previous;
    ReadEntriesOnly(ini, marker, previous);
    for (Integer i = 0; i < previous.Count(); ++i) ini.EraseSection(previous[i]);
    ini.EraseSection(marker);
  }
  TWalk w{ini, true, {}};
  Walk(w, form);
  if (!marker.empty() && w.written.Count() > 0) ini.WriteMultiString(marker, w.written);
}

// ---------------------------------------------------------------------------
// By file name

void ReadIni(TComponent* form, const string& iniName) {
  if (form == nullptr || iniName.empty() || !DriveAndFileExist(iniName)) return;
  TMyMemIniFile ini(iniName);
  ReadIniFrom(ini, form);
}

void SaveIni(TComponent* form, const string& iniName) {
  if (form == nullptr) return;
  const string folder = ExtractFilePath(iniName);
  if (folder.size() <= 2) return;
  TMyMemIniFile ini(iniName);
  ForceFolders(folder);
  SaveIniTo(ini, form);
  ini.UpdateFile();
}

void ReadIni(TComponent* form) { ReadIni(form, ProgramIniName()); }
void SaveIni(TComponent* form) { SaveIni(form, ProgramIniName()); }

void ReadIni(TComponent* form, bool inDocuments) {
  ReadIni(form, inDocuments ? DocumentsIniName() : ProgramIniName());
}

void SaveIni(TComponent* form, bool inDocuments) {
  SaveIni(form, inDocuments ? DocumentsIniName() : ProgramIniName());
}

}  // namespace cv
