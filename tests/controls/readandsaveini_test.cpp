// Form state in ini files: every kind of control saved and read back, the
// file as Python's configparser reads it, other forms' sections kept, frames
// that keep nothing, file histories that do not grow, the drive token, and
// the edge cases of the lists, memos and combos.
#include "controls/readandsaveini.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/file_folder_open_dlg.h"
#include "controls/user_and_system_utils.h"
#include "files/file_names.h"
#include "files/file_ops.h"
#include "files/ini_file_base.h"
#include "files/my_frame_unit.h"
#include "files/wingenok_paths.h"
#include "platform/input_controls.h"
#include "platform/list_box.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "progress/my_adv_combo.h"
#include "services/wingenok.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"
#include "text/number_notation.h"

namespace cv {
namespace {

using testing_support::ScratchDir;

// Converts to UTF-8 so that texts can be compared with the configparser view and printed in
// failure messages.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// What configparser reads in the file, "section|key|value" lines.
std::string ConfigParserView(const string& file) {
  // The script prints each key as configparser parses the file. Its stderr is merged in, so a
  // parse error shows up in the compared text rather than vanishing.
  const std::string script = std::string(CV_SOURCE_DIR_VALUE) + "/tests/controls/ini_view.py";
  return testing_support::Shell("python3 '" + script + "' '" + U8(file) + "' 2>&1");
}

// The lines of a view that belong to one section.
std::string SectionLines(const std::string& view, const std::string& section) {
  // Lines are matched on "section|", so the pipe keeps a short name like "C" from also taking the
  // "CGroup" or "Combo1" lines. A view with no final newline still yields its last line.
  std::string out;
  std::size_t at = 0;
  while (at < view.size()) {
    std::size_t eol = view.find('\n', at);
    if (eol == std::string::npos) eol = view.size();
    const std::string line = view.substr(at, eol - at);
    if (line.rfind(section + "|", 0) == 0) out += line + "\n";
    at = eol + 1;
  }
  return out;
}

// Switches and settings the tests change, put back afterwards.
class FormState : public ::testing::Test {
 protected:
  // Fixing the decimal separator and the short date format makes stored text such as "2.5" and
  // "2024-02-29" the same on any machine. The program file name is placed under the scratch
  // folder, so ProgramRoot and the program's own ini name point there.
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    saved_user_settings_ = UserDefaultFormatSettings;
    saved_decimal_ = DefaultFormatSettings().DecimalSeparator;
    DefaultFormatSettings().DecimalSeparator = u'.';
    UserDefaultFormatSettings.ShortDateFormat = u"yyyy-MM-dd";
    UserDefaultFormatSettings.DateSeparator = u'-';
    SetProgramFileName(scratch_.UPath("bin/corvane"));
    root_ = ProgramRoot();
    testing_support::WriteFile(scratch_.Path("a.txt"), "a");
    testing_support::WriteFile(scratch_.Path("b.txt"), "b");
  }
  // The three switches and the format settings are globals, so whatever a test set is put back
  // before the next test runs.
  void TearDown() override {
    MEMINI_include_Listboxes = false;
    MEMINI_include_Memos = false;
    MEMINI_include_checklistbox_checkeds = false;
    UserDefaultFormatSettings = saved_user_settings_;
    DefaultFormatSettings().DecimalSeparator = saved_decimal_;
    SetProgramFileName(string());
  }

  // A path as the state file stores it: with the drive token for the
  // program's volume.
  std::string Stored(const string& path) const {
    // The path must start with the program root. The root, trailing delimiter included, is
    // replaced by the token, as "/media/E/corpus/a.txt" with root "/media/E/" becomes
    // "app_drive$corpus/a.txt".
    EXPECT_EQ(path.substr(0, root_.size()), root_);
    return "app_drive$" + U8(path.substr(root_.size()));
  }

  ScratchDir scratch_{"cv_formstate_"};
  string root_;
  TFormatSettings saved_user_settings_;
  // Initialised so the field holds a value before SetUp copies the real separator into it.
  WideChar saved_decimal_ = u'.';
};

// ---------------------------------------------------------------------------
// A form with one control of every kind

struct TestForm {
  // Every control is owned by the form and placed on it. The two frames own their own children, so
  // those sit one level down in the walk.
  explicit TestForm(std::u16string_view name = u"MainForm") {
    form = std::make_unique<TWinControl>(nullptr);
    form->SetName(name);
    check = Make<TCheckBox>(u"Check1");
    radio1 = Make<TRadioButton>(u"Radio1");
    radio2 = Make<TRadioButton>(u"Radio2");
    rgroup = Make<TRadioGroup>(u"RGroup");
    rgroup->Items().SetCommaText(u"a,b,c");
    cgroup = Make<TCheckGroup>(u"CGroup");
    cgroup->Items().SetCommaText(u"x,y,z");
    spin = Make<TSpinEdit>(u"Spin");
    fspin = Make<TFloatSpinEdit>(u"FSpin");
    picker = Make<TDateTimePicker>(u"Picker");
    edit = Make<TEdit>(u"Edit1");
    pwd = Make<TEdit>(u"Pwd");
    pwd->SetPasswordChar(u'*');
    file = Make<TFileNameEdit>(u"FileEdit");
    folder = Make<TFolderNameEdit>(u"FolderEdit");
    multi = Make<TFileNameEdit>(u"MultiFile");
    // The multi-select flag is added to the existing options, so this file edit keeps a file list
    // besides its text.
    multi->SetDialogOptions(multi->DialogOptions() | (1u << ofAllowMultiSelect));
    memo = Make<TMemo>(u"Memo1");
    rich = Make<TRichEdit>(u"Rich1");
    combo = Make<TAdvCustomComboBox>(u"Combo1");
    filter = Make<TmyAdvFilterCombo>(u"Filter1");
    filter->BuildList();
    list = Make<TListBox>(u"List1");
    checklist = Make<TCheckListBox>(u"CheckList1");
    // cansavedata is set so the frame's edit is saved. The plain TFrame's check box is saved with
    // no such switch.
    frame = Make<TReadAndSaveIniFrame>(u"Frame1");
    frame->cansavedata = true;
    frame_edit = new TEdit(frame);
    frame_edit->SetName(u"FrameEdit");
    plain_frame = Make<TFrame>(u"Frame2");
    frame_check = new TCheckBox(plain_frame);
    frame_check->SetName(u"FrameCheck");
    chooser = Make<TMyOpenFolderDialog>(u"Chooser");
    // No SetName call, so this edit has an empty name.
    nameless = new TEdit(form.get());
    nameless->SetParent(form.get());
  }

  // Owner and parent are both the form, whose destruction takes every control with it.
  template <class T>
  T* Make(std::u16string_view name) {
    T* c = new T(form.get());
    c->SetName(name);
    c->SetParent(form.get());
    return c;
  }

  // A state unlike a new control's in every control.
  void Fill(const string& dir) {
    check->SetChecked(true);
    radio2->SetChecked(true);
    rgroup->SetItemIndex(2);
    cgroup->SetChecked(0, true);
    cgroup->SetChecked(2, true);
    spin->SetValue(-42);
    fspin->SetFloatValue(2.5);
    picker->SetDate(EncodeDate(2024, 2, 29));
    // The text holds '[', ']' and '=', which mean something in ini syntax, and a non-ASCII letter;
    // it must come back whole.
    edit->SetText(u"h\u00e9llo [x] = y");
    pwd->SetText(u"s3cr=t");
    file->SetText(dir + u"/a.txt");
    folder->SetText(dir + u"/");
    multi->FileList().Add(dir + u"/a.txt");
    multi->FileList().Add(dir + u"/b.txt");
    multi->SetText(dir + u"/a.txt");
    memo->Lines().SetCommaText(u"one,\"two = 2\"");
    rich->Lines().Add(u"formatted");
    combo->Items().SetCommaText(u"b,c");
    combo->SetText(u"a");
    // "*.csv" matches no item of the built list, so it is added as a fourth.
    filter->UserType(u"*.csv");
    list->Items().SetCommaText(u"p,q");
    list->SetItemIndex(1);
    checklist->AddItem(u"m");
    checklist->AddItem(u"n");
    checklist->SetChecked(1, true);
    frame_edit->SetText(u"in frame");
    frame_check->SetChecked(true);
    nameless->SetText(u"no name");
    chooser->SetText(dir + u"/chosen");
  }

  std::unique_ptr<TWinControl> form;
  TCheckBox* check;
  TRadioButton* radio1;
  TRadioButton* radio2;
  TRadioGroup* rgroup;
  TCheckGroup* cgroup;
  TSpinEdit* spin;
  TFloatSpinEdit* fspin;
  TDateTimePicker* picker;
  TEdit* edit;
  TEdit* pwd;
  TFileNameEdit* file;
  TFolderNameEdit* folder;
  TFileNameEdit* multi;
  TMemo* memo;
  TRichEdit* rich;
  TAdvCustomComboBox* combo;
  TmyAdvFilterCombo* filter;
  TListBox* list;
  TCheckListBox* checklist;
  TReadAndSaveIniFrame* frame;
  TEdit* frame_edit;
  TFrame* plain_frame;
  TCheckBox* frame_check;
  TMyOpenFolderDialog* chooser;
  TEdit* nameless;
};

TEST_F(FormState, EveryKindRoundTripsThroughAFileConfigParserReads) {
  // All three switches are on, so list boxes, memos and check-list checks are saved too.
  MEMINI_include_Listboxes = true;
  MEMINI_include_Memos = true;
  MEMINI_include_checklistbox_checkeds = true;
  const string dir = ExcludeTrailingPathDelimiter(scratch_.UPath(""));
  // The state and sub folders do not exist yet; saving has to create them.
  const string ini = scratch_.UPath("state/sub/corvane.ini");  // folders made on saving
  {
    TestForm f;
    f.Fill(dir);
    SaveIni(f.form.get(), ini);
  }
  const std::string a = Stored(dir + u"/a.txt");
  const std::string b = Stored(dir + u"/b.txt");
  // The expected configparser lines, in file order. The password is stored as character codes:
  // "s3cr=t" gives 115,51,99,114,61,116, each with a trailing comma. Check-list items are keyed
  // [vN] when unchecked and [cN] when checked. The rich edit and the nameless edit write no
  // section. The combo's text "a", not among b and c, is put first and chosen.
  const std::string expected =
      "Check1|checked|YES\n"
      "Radio1|checked|NO\n"
      "Radio2|checked|YES\n"
      "RGroup|i|2\n"
      "CGroup|checked0|YES\n"
      "CGroup|checked1|NO\n"
      "CGroup|checked2|YES\n"
      "Spin|value|-42\n"
      "FSpin|value|2.5\n"
      "Picker|text|2024-02-29\n"
      "Edit1|text|h\xC3\xA9llo [x] = y\n"
      "Pwd|text|115,51,99,114,61,116,\n"
      "FileEdit|text|" + a + "\n"
      "FolderEdit|text|" + Stored(dir + u"/") + "\n"
      "MultiFile|[v0]|" + a + "\n"
      "MultiFile|[v1]|" + b + "\n"
      "MultiFile|text|" + a + "\n"
      "Memo1|[v0]|one\n"
      "Memo1|[v1]|two = 2\n"
      "Combo1|[v0]|a\n"
      "Combo1|[v1]|b\n"
      "Combo1|[v2]|c\n"
      "Combo1|i|0\n"
      "Filter1|[v0]|All files (*.*)\n"
      "Filter1|[v1]|Text files (*.txt)\n"
      "Filter1|[v2]|Web files (*.xml;*.htm;*.html)\n"
      "Filter1|[v3]|*.csv\n"
      "Filter1|i|3\n"
      "List1|[v0]|p\n"
      "List1|[v1]|q\n"
      "List1|i|1\n"
      "CheckList1|[v0]|m\n"
      "CheckList1|[c1]|n\n"
      "CheckList1|i|-1\n"
      "FrameEdit|text|in frame\n"
      "FrameCheck|checked|YES\n"
      "Chooser|text|" + U8(dir) + "/chosen\n";
  const std::string view = ConfigParserView(ini);
  // The form's own section comes after all the control sections, so everything before its first
  // line must match the expected text exactly.
  const std::size_t marker = view.find("form:MainForm|");
  ASSERT_NE(marker, std::string::npos) << view;
  EXPECT_EQ(view.substr(0, marker), expected);
  // The form's marker lists the sections it wrote, in order.
  std::string listed;
  std::string last;
  int n = 0;
  // One marker entry goes in for each new section name, numbered from 0 in order of first
  // appearance. at steps from line start to line start, and the loop ends when the last newline
  // plus one reaches the string's size.
  for (std::size_t at = 0; at < expected.size(); at = expected.find('\n', at) + 1) {
    const std::string section = expected.substr(at, expected.find('|', at) - at);
    if (section != last) listed += "form:MainForm|[v" + std::to_string(n++) + "]|" + section + "\n";
    last = section;
  }
  EXPECT_EQ(view.substr(marker), listed);

  // Back into a new form.
  TestForm g;
  // The nameless edit has no section, so this text must survive the read.
  g.nameless->SetText(u"kept");
  ReadIni(g.form.get(), ini);
  EXPECT_TRUE(g.check->Checked());
  EXPECT_FALSE(g.radio1->Checked());
  EXPECT_TRUE(g.radio2->Checked());
  EXPECT_EQ(g.rgroup->ItemIndex(), 2);
  EXPECT_TRUE(g.cgroup->Checked(0));
  EXPECT_FALSE(g.cgroup->Checked(1));
  EXPECT_TRUE(g.cgroup->Checked(2));
  EXPECT_EQ(g.spin->Value(), -42);
  EXPECT_EQ(g.fspin->FloatValue(), 2.5);
  EXPECT_EQ(g.picker->Date(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(g.edit->Text(), u"h\u00e9llo [x] = y");
  EXPECT_EQ(g.pwd->Text(), u"s3cr=t");
  EXPECT_EQ(g.file->Text(), dir + u"/a.txt");
  EXPECT_EQ(g.folder->Text(), dir + u"/");
  ASSERT_EQ(g.multi->FileList().Count(), 2);
  EXPECT_EQ(g.multi->FileList()[0], dir + u"/a.txt");
  EXPECT_EQ(g.multi->FileList()[1], dir + u"/b.txt");
  EXPECT_EQ(g.multi->Text(), dir + u"/a.txt");
  EXPECT_EQ(g.memo->Lines().CommaText(), u"one,\"two = 2\"");
  // The rich edit was not saved, so it stays empty.
  EXPECT_EQ(g.rich->Lines().Count(), 0);
  EXPECT_EQ(g.combo->Items().CommaText(), u"a,b,c");
  EXPECT_EQ(g.combo->ItemIndex(), 0);
  EXPECT_EQ(g.combo->Text(), u"a");
  EXPECT_EQ(g.filter->Items().Count(), 4);
  EXPECT_EQ(g.filter->ItemIndex(), 3);
  EXPECT_EQ(g.filter->Text(), u"*.csv");
  EXPECT_EQ(g.list->Items().CommaText(), u"p,q");
  EXPECT_EQ(g.list->ItemIndex(), 1);
  ASSERT_EQ(g.checklist->Items().Count(), 2);
  EXPECT_FALSE(g.checklist->Checked(0));
  EXPECT_TRUE(g.checklist->Checked(1));
  EXPECT_EQ(g.checklist->Items().Objects(1), nullptr);  // the marker is no item object
  EXPECT_EQ(g.frame_edit->Text(), u"in frame");
  EXPECT_TRUE(g.frame_check->Checked());
  EXPECT_EQ(g.chooser->Text(), dir + u"/chosen");
  EXPECT_EQ(g.nameless->Text(), u"kept");
}

// Two forms write into one shared file, and each save must rewrite only what belongs to the saving
// form.
TEST_F(FormState, SavingKeepsOtherFormsSectionsAndDropsItsOwnStaleOnes) {
  const string ini = scratch_.UPath("shared.ini");
  {
    TWinControl other(nullptr);
    other.SetName(u"OptionsForm");
    auto* box = new TCheckBox(&other);
    box->SetName(u"OtherCheck");
    box->SetChecked(true);
    SaveIni(&other, ini);
  }
  TWinControl main(nullptr);
  main.SetName(u"MainForm");
  auto* edit = new TEdit(&main);
  edit->SetName(u"Edit1");
  edit->SetText(u"one");
  auto* gone = new TEdit(&main);
  gone->SetName(u"Gone");
  gone->SetText(u"soon gone");
  // The first save of MainForm writes both of its controls next to the other form's section.
  SaveIni(&main, ini);

  std::string view = ConfigParserView(ini);
  EXPECT_EQ(SectionLines(view, "OtherCheck"), "OtherCheck|checked|YES\n") << view;
  EXPECT_EQ(SectionLines(view, "Gone"), "Gone|text|soon gone\n") << view;

  // The form loses a control and saves again: that control's section goes,
  // the other form's stays.
  delete gone;
  edit->SetText(u"two");
  SaveIni(&main, ini);
  view = ConfigParserView(ini);
  EXPECT_EQ(SectionLines(view, "OtherCheck"), "OtherCheck|checked|YES\n") << view;
  EXPECT_EQ(SectionLines(view, "Gone"), "") << view;
  EXPECT_EQ(SectionLines(view, "Edit1"), "Edit1|text|two\n") << view;
  // Each form's marker lists only its own sections. So Gone, once listed under MainForm, is
  // dropped, while OtherCheck, listed under OptionsForm, stays.
  EXPECT_EQ(SectionLines(view, "form:MainForm"), "form:MainForm|[v0]|Edit1\n") << view;
  EXPECT_EQ(SectionLines(view, "form:OptionsForm"), "form:OptionsForm|[v0]|OtherCheck\n") << view;

  // The other form reads its own state back from the shared file.
  TWinControl again(nullptr);
  again.SetName(u"OptionsForm");
  auto* box = new TCheckBox(&again);
  box->SetName(u"OtherCheck");
  ReadIni(&again, ini);
  EXPECT_TRUE(box->Checked());
}

TEST_F(FormState, AFrameThatKeepsNothingSavesAndRestoresNoneOfItsControls) {
  const string ini = scratch_.UPath("frames.ini");
  // Builds the same layout each time: a frame holding an edit, a bare component and a check box,
  // then an edit owned by the form itself. can_save switches the frame's saving.
  auto build = [](TWinControl& form, bool can_save) {
    auto* frame = new TReadAndSaveIniFrame(&form);
    frame->SetName(u"Page");
    frame->cansavedata = can_save;
    auto* before = new TEdit(frame);
    before->SetName(u"Before");
    new TComponent(frame);  // of no kind: in the walk it is walked, not handled
    auto* after = new TCheckBox(frame);
    after->SetName(u"After");
    auto* own = new TEdit(&form);
    own->SetName(u"Own");
    return std::make_tuple(before, after, own);
  };
  {
    TWinControl form(nullptr);
    form.SetName(u"F");
    auto [before, after, own] = build(form, true);
    before->SetText(u"stored before");
    after->SetChecked(true);
    own->SetText(u"own");
    SaveIni(&form, ini);
    // With saving allowed, the frame's edit is in the file.
    EXPECT_NE(ConfigParserView(ini).find("Before|text|stored before"), std::string::npos);
  }
  {
    // The same page now keeps nothing: saving drops its sections, saves none
    // of its controls (neither before nor after the component of no kind),
    // and still saves the form's own.
    TWinControl form(nullptr);
    form.SetName(u"F");
    auto [before, after, own] = build(form, false);
    before->SetText(u"not stored");
    after->SetChecked(true);
    own->SetText(u"own 2");
    SaveIni(&form, ini);
    const std::string view = ConfigParserView(ini);
    EXPECT_EQ(SectionLines(view, "Before"), "") << view;
    EXPECT_EQ(SectionLines(view, "After"), "") << view;
    EXPECT_EQ(SectionLines(view, "Own"), "Own|text|own 2\n") << view;
  }
  {
    // Reading leaves the page's controls alone even when the file has
    // sections of their names.
    TMyMemIniFile file(ini);
    // Sections for the page's controls are written by hand, so a read has something it could
    // wrongly apply.
    file.WriteString(u"Before", u"text", u"from file");
    file.WriteBool(u"After", u"checked", false);
    file.UpdateFile();
    TWinControl form(nullptr);
    form.SetName(u"F");
    auto [before, after, own] = build(form, false);
    before->SetText(u"mine");
    after->SetChecked(true);
    ReadIni(&form, ini);
    EXPECT_EQ(before->Text(), u"mine");
    EXPECT_TRUE(after->Checked());
    // own is not set in this block, so "own 2" can only come from the file: the form's own
    // controls are still read.
    EXPECT_EQ(own->Text(), u"own 2");
  }
}

TEST_F(FormState, AMultipleSelectionFileHistoryDoesNotGrowOverSavesAndReads) {
  const string dir = ExcludeTrailingPathDelimiter(scratch_.UPath(""));
  const string ini = scratch_.UPath("history.ini");
  auto make = [](TWinControl& form) {
    auto* e = new TFileNameEdit(&form);
    e->SetName(u"Files");
    e->SetDialogOptions(1u << ofAllowMultiSelect);
    return e;
  };
  {
    TWinControl form(nullptr);
    TFileNameEdit* e = make(form);
    e->FileList().Add(dir + u"/a.txt");
    e->FileList().Add(dir + u"/b.txt");
    e->SetText(dir + u"/b.txt");
    SaveIni(&form, ini);
  }
  // Three rounds of reading twice and saving again. Each time the list stays at two entries, in
  // order, with the text kept, so neither reading nor saving adds duplicates.
  for (int round = 0; round < 3; ++round) {
    TWinControl form(nullptr);
    TFileNameEdit* e = make(form);
    ReadIni(&form, ini);
    ReadIni(&form, ini);  // twice into the same edit
    ASSERT_EQ(e->FileList().Count(), 2) << "round " << round;
    EXPECT_EQ(e->FileList()[0], dir + u"/a.txt");
    EXPECT_EQ(e->FileList()[1], dir + u"/b.txt");
    EXPECT_EQ(e->Text(), dir + u"/b.txt");
    SaveIni(&form, ini);
  }
  // At most 50 entries are kept.
  TWinControl form(nullptr);
  TFileNameEdit* e = make(form);
  // Sixty entries, each naming a file that exists, go in; only fifty come back.
  for (int i = 0; i < 60; ++i) {
    testing_support::WriteFile(scratch_.Path("f" + std::to_string(i)), "f");
    e->FileList().Add(dir + u"/f" + IntToStr(i));
  }
  SaveIni(&form, ini);
  TWinControl back(nullptr);
  TFileNameEdit* r = make(back);
  ReadIni(&back, ini);
  EXPECT_EQ(r->FileList().Count(), 50);
}

// ---------------------------------------------------------------------------
// The drive token

TEST(DriveToken, AppliedOnlyToTheRootPrefixComparedCaseSensitively) {
  struct Case {
    const char16_t* path;
    const char16_t* root;
    const char16_t* stored;
  } cases[] = {
      {u"/media/E/corpus/a.txt", u"/media/E/", u"app_drive$corpus/a.txt"},
      {u"/media/E/", u"/media/E/", u"app_drive$"},
      {u"/media/F/corpus/a.txt", u"/media/E/", u"/media/F/corpus/a.txt"},  // another drive
      {u"/media/e/corpus/a.txt", u"/media/E/", u"/media/e/corpus/a.txt"},  // case counts
      {u"/media/E2/a.txt", u"/media/E/", u"/media/E2/a.txt"},              // not a prefix folder
      {u"/media/E", u"/media/E/", u"/media/E"},
      {u"", u"/media/E/", u""},
      {u"/home/u/a.txt", u"/", u"app_drive$home/u/a.txt"},
      {u"relative/a.txt", u"/", u"relative/a.txt"},
  };
  // The root includes its trailing '/', so "/media/E2/a.txt" and the bare "/media/E" do not start
  // with it and stay as given. With root "/" every absolute path takes the token and a relative
  // path does not.
  for (const Case& c : cases)
    EXPECT_EQ(AppliedDriveToken(c.path, c.root), c.stored) << U8(c.path) << " root " << U8(c.root);
}

TEST_F(FormState, DriveTokenExpandsToTheRootThenFileAndFolderModesCheckWhatExists) {
  const string dir = ExcludeTrailingPathDelimiter(scratch_.UPath(""));
  // The scratch folder plays the new drive root.
  const string root = dir + u"/";
  // corpus/a.txt must exist, because file mode checks the expanded path on disk.
  std::filesystem::create_directories(scratch_.Path("corpus"));
  testing_support::WriteFile(scratch_.Path("corpus/a.txt"), "x");
  // In folder mode the expanded path comes back whole when something exists there, file or folder,
  // with or without a trailing '/'. When nothing exists, the empty string comes back.
  struct Case {
    const char16_t* stored;
    TDriveTokenMode mode;
    string expanded;
  } cases[] = {
      {u"app_drive$corpus/a.txt", TDriveTokenMode::dtm_file, root + u"corpus/a.txt"},
      // A file gone from a folder that is still there: the folder.
      {u"app_drive$corpus/gone.txt", TDriveTokenMode::dtm_file, root + u"corpus/"},
      // Neither the file nor its folder: kept as it is.
      {u"app_drive$nowhere/gone.txt", TDriveTokenMode::dtm_file, root + u"nowhere/gone.txt"},
      // Only the exact token is one.
      {u"APP_DRIVE$corpus/a.txt", TDriveTokenMode::dtm_file, u"APP_DRIVE$corpus/a.txt"},
      {u"app_drive$corpus", TDriveTokenMode::dtm_folder, root + u"corpus"},
      {u"app_drive$corpus/", TDriveTokenMode::dtm_folder, root + u"corpus/"},
      {u"app_drive$corpus/a.txt", TDriveTokenMode::dtm_folder, root + u"corpus/a.txt"},
      {u"app_drive$gone/", TDriveTokenMode::dtm_folder, u""},
      {u"", TDriveTokenMode::dtm_file, u""},
      {u"", TDriveTokenMode::dtm_folder, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExpandedDriveToken(c.stored, c.mode, root), c.expanded)
        << U8(c.stored) << (c.mode == TDriveTokenMode::dtm_file ? " file" : " folder");

  // A path written on one drive reads back on another.
  const string e = AppliedDriveToken(root + u"corpus/a.txt", root);
  EXPECT_EQ(e, u"app_drive$corpus/a.txt");
  EXPECT_EQ(ExpandedDriveToken(e, TDriveTokenMode::dtm_file, u"/media/F/"), u"/media/F/corpus/a.txt");
}

TEST_F(FormState, WithTheProgramsRootOnlyPathsOnTheProgramsVolumeTakeTheToken) {
  const string here = scratch_.UPath("a.txt");
  // With no root given, the program's root set in SetUp is used.
  EXPECT_EQ(U8(AppliedDriveToken(here)), Stored(here));
  // /proc is a volume of its own wherever the program is.
  if (root_ != u"/proc/") {
    EXPECT_EQ(AppliedDriveToken(u"/proc/self/status"), u"/proc/self/status");
  }
  // Expanding with the program's root gives the original path back, since a.txt exists.
  EXPECT_EQ(ExpandedDriveToken(AppliedDriveToken(here), TDriveTokenMode::dtm_file), here);
}

// ---------------------------------------------------------------------------
// Lists, memos and combos

TEST_F(FormState, ComboTextNotInTheListGoesOnTopAndComesBackFirst) {
  const string ini = scratch_.UPath("combo.ini");
  struct Case {
    const char16_t* items;
    const char16_t* text;
    const char* stored;  // the section, as configparser reads it
    Integer index;
  } cases[] = {
      {u"b,c", u"a", "C|[v0]|a\nC|[v1]|b\nC|[v2]|c\nC|i|0\n", 0},
      // A text typed that is one of the items: that item is chosen.
      {u"b,c", u"c", "C|[v0]|b\nC|[v1]|c\nC|i|1\n", 1},
      // Only the same text is the same item.
      {u"b,c", u"C", "C|[v0]|C\nC|[v1]|b\nC|[v2]|c\nC|i|0\n", 0},
      // The empty text is a text like any other.
      {u"b,c", u"", "C|[v0]|\nC|[v1]|b\nC|[v2]|c\nC|i|0\n", 0},
  };
  // Each case saves a combo, checks the section configparser sees, then reads it into a new combo.
  for (const Case& c : cases) {
    {
      TWinControl form(nullptr);
      auto* combo = new TAdvCustomCombo(&form);
      combo->SetName(u"C");
      combo->Items().SetCommaText(c.items);
      combo->UserType(c.text);
      SaveIni(&form, ini);
      // Saving changes the combo in place. "a" becomes item 0 and is chosen, and "c" is already
      // item 1, so it is chosen with no new item. "C" differs from "c" in case, so it is added,
      // and so is the empty text.
      EXPECT_EQ(combo->ItemIndex(), c.index);
    }
    EXPECT_EQ(SectionLines(ConfigParserView(ini), "C"), c.stored) << U8(c.text);
    TWinControl form(nullptr);
    auto* combo = new TAdvCustomCombo(&form);
    combo->SetName(u"C");
    ReadIni(&form, ini);
    EXPECT_EQ(combo->ItemIndex(), c.index);
    EXPECT_EQ(combo->Text(), c.text);
  }
}

// A style combo's items stand for styles: read back, the chosen item must
// still give its own style, not the style of ordinal 0.
TEST_F(FormState, AStyleComboReadBackStillGivesTheChosenItemsStyle) {
  const string ini = scratch_.UPath("style.ini");
  auto make = [](TWinControl& form) {
    auto* combo = new TmyAdvStyleCombo(&form);
    combo->SetName(u"Styles");
    combo->AddAStylename(u"Office 2003 Blue", 0);
    combo->AddAStylename(u"Office 2007 Luna", 4);
    combo->AddAStylename(u"Windows 10", 11);
    return combo;
  };
  // The styles sit at positions 0, 1 and 2 with ordinals 0, 4 and 11, so for 4 and 11 the item
  // index and the style differ. Reading back must map the stored choice to the right style.
  for (TTMSStyle chosen : {11, 4, 0}) {
    {
      TWinControl form(nullptr);
      make(form)->SetSelectedEstilo(chosen);
      SaveIni(&form, ini);
    }
    TWinControl form(nullptr);
    TmyAdvStyleCombo* combo = make(form);
    ReadIni(&form, ini);
    EXPECT_EQ(combo->SelectedEstilo(), chosen);
    EXPECT_EQ(combo->IndexOfAStyle(chosen), combo->ItemIndex());
  }
}

TEST_F(FormState, FilterComboTextMatchingAnItemsMaskSelectsItElseGoesLast) {
  const string ini = scratch_.UPath("filter.ini");
  struct Case {
    const char16_t* typed;
    Integer count;
    Integer index;
  } cases[] = {
      {u"*.TXT", 3, 1},  // the mask of "Text files (*.txt)", case ignored
      {u"*.csv", 4, 3},
      {u"csv", 3, -1},  // no "." : left alone
  };
  // Each case also changes the combo during the save. "*.TXT" selects item 1 without adding one,
  // and "*.csv" is added as item 3. "csv" has no dot, changes nothing and leaves no selection.
  for (const Case& c : cases) {
    TWinControl form(nullptr);
    auto* combo = new TmyAdvFilterCombo(&form);
    combo->SetName(u"F");
    combo->BuildList();
    combo->UserType(c.typed);
    SaveIni(&form, ini);
    EXPECT_EQ(combo->Items().Count(), c.count) << U8(c.typed);
    EXPECT_EQ(combo->ItemIndex(), c.index) << U8(c.typed);
  }
  // A stored list of fewer than 2 items is rebuilt from a long filter.
  {
    // The section is replaced by a single stored item.
    TMyMemIniFile file(ini);
    file.EraseSection(u"F");
    file.WriteString(u"F", u"[v0]", u"only");
    file.UpdateFile();
  }
  TWinControl form(nullptr);
  auto* combo = new TmyAdvFilterCombo(&form);
  combo->SetName(u"F");
  ReadIni(&form, ini);
  // One stored item is too few, so the built list of three comes back instead.
  EXPECT_EQ(combo->Items().Count(), 3);
}

TEST_F(FormState, MemosAndListBoxesGoWithTheirSwitches) {
  const string ini = scratch_.UPath("switches.ini");
  struct Case {
    bool memos;
    bool lists;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    // Each of the four switch pairs starts from no file.
    std::filesystem::remove(U8(ini));
    MEMINI_include_Memos = c.memos;
    MEMINI_include_Listboxes = c.lists;
    {
      TWinControl form(nullptr);
      auto* memo = new TMemo(&form);
      memo->SetName(u"M");
      // Sixty lines are given, of which fifty are saved.
      for (int i = 0; i < 60; ++i) memo->Lines().Add(u"line " + IntToStr(i));
      auto* list = new TListBox(&form);
      list->SetName(u"L");
      list->Items().SetCommaText(u"x,y");
      list->SetItemIndex(0);
      SaveIni(&form, ini);
    }
    const std::string view = ConfigParserView(ini);
    const std::string memo_lines = SectionLines(view, "M");
    EXPECT_EQ(memo_lines.empty(), !c.memos) << view;
    if (c.memos) {
      EXPECT_NE(memo_lines.find("M|[v49]|line 49\n"), std::string::npos);
      EXPECT_EQ(memo_lines.find("[v50]"), std::string::npos);
    }
    EXPECT_EQ(SectionLines(view, "L"), c.lists ? "L|[v0]|x\nL|[v1]|y\nL|i|0\n" : "") << view;

    // Reading back while the switches stay as they are; the file also holds
    // sections of both names, so a control without its switch is untouched.
    {
      TMyMemIniFile file(ini);
      // A section is added only for a control whose switch is off, so any change to it would come
      // from the file.
      if (!c.memos) file.WriteString(u"M", u"[v0]", u"from file");
      if (!c.lists) file.WriteString(u"L", u"[v0]", u"from file");
      file.UpdateFile();
    }
    TWinControl form(nullptr);
    auto* memo = new TMemo(&form);
    memo->SetName(u"M");
    memo->Lines().Add(u"mine");
    auto* list = new TListBox(&form);
    list->SetName(u"L");
    list->Items().Add(u"mine");
    ReadIni(&form, ini);
    // With the switch on, the fifty saved lines replace "mine"; with it off, the one line stays.
    EXPECT_EQ(memo->Lines().Count(), c.memos ? 50 : 1);
    EXPECT_EQ(list->Items().CommaText(), c.lists ? u"x,y" : u"mine");
  }
}

TEST_F(FormState, NamelessControlsAndNeverSavedControlsAreLeftAlone) {
  const string ini = scratch_.UPath("names.ini");
  {
    TWinControl form(nullptr);
    form.SetName(u"Named");
    auto* nameless = new TEdit(&form);
    nameless->SetText(u"x");
    auto* named = new TEdit(&form);
    named->SetName(u"Named1");
    named->SetText(u"y");
    SaveIni(&form, ini);
  }
  const std::string view = ConfigParserView(ini);
  // The nameless edit writes nothing at all; only Named1 and the form's marker appear.
  EXPECT_EQ(view, "Named1|text|y\nform:Named|[v0]|Named1\n");

  TWinControl form(nullptr);
  auto* nameless = new TEdit(&form);
  nameless->SetText(u"keep");
  // A control missing from the file keeps its own text.
  auto* later = new TEdit(&form);
  later->SetName(u"AddedLater");
  later->SetText(u"design-time text");
  auto* named = new TEdit(&form);
  named->SetName(u"Named1");
  ReadIni(&form, ini);
  EXPECT_EQ(nameless->Text(), u"keep");
  EXPECT_EQ(later->Text(), u"design-time text");
  EXPECT_EQ(named->Text(), u"y");
}

TEST_F(FormState, StoredValuesOutOfRangeOrUnreadableAreIgnored) {
  const string ini = scratch_.UPath("bad.ini");
  {
    TMyMemIniFile file(ini);
    // The radio groups have two items, so 7 and -3 lie outside 0..1 and the current indexes stay.
    file.WriteString(u"RG", u"i", u"7");
    file.WriteString(u"RG2", u"i", u"-3");
    file.WriteString(u"C", u"[v0]", u"a");
    // The one stored item comes in, but index 1 is past it, so nothing is chosen.
    file.WriteString(u"C", u"i", u"1");
    // Neither text gives a valid date in the yyyy-MM-dd format set in SetUp, so the dates set
    // below stay.
    file.WriteString(u"D", u"text", u"31-02-2024");
    file.WriteString(u"D2", u"text", u"not a date");
    file.UpdateFile();
  }
  TWinControl form(nullptr);
  auto* rg = new TRadioGroup(&form);
  rg->SetName(u"RG");
  rg->Items().SetCommaText(u"a,b");
  rg->SetItemIndex(1);
  auto* rg2 = new TRadioGroup(&form);
  rg2->SetName(u"RG2");
  rg2->Items().SetCommaText(u"a,b");
  rg2->SetItemIndex(0);
  auto* combo = new TAdvCustomCombo(&form);
  combo->SetName(u"C");
  auto* d = new TDateTimePicker(&form);
  d->SetName(u"D");
  d->SetDate(EncodeDate(2000, 1, 1));
  auto* d2 = new TDateTimePicker(&form);
  d2->SetName(u"D2");
  d2->SetDate(EncodeDate(2000, 1, 2));
  ReadIni(&form, ini);
  EXPECT_EQ(rg->ItemIndex(), 1);
  EXPECT_EQ(rg2->ItemIndex(), 0);
  EXPECT_EQ(combo->Items().Count(), 1);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(d->Date(), EncodeDate(2000, 1, 1));
  EXPECT_EQ(d2->Date(), EncodeDate(2000, 1, 2));
}

TEST_F(FormState, DatesRoundTripInTheUsersFormat) {
  struct Case {
    const char16_t* picture;
    char16_t separator;
    Word year, month, day;
  } cases[] = {
      {u"M/d/yyyy", u'/', 2024, 2, 29},  {u"dd.MM.yyyy", u'.', 1999, 12, 31},
      {u"yyyy-MM-dd", u'-', 1, 1, 1},    {u"d MMM yyyy", u' ', 2031, 7, 4},
      {u"dd/MM/yy", u'/', 2030, 3, 9},   {u"dd/MM/yy", u'/', 1990, 6, 1},
      {u"dddd, MMMM d, yyyy", u'/', 1900, 1, 1},
  };
  const string ini = scratch_.UPath("dates.ini");
  for (const Case& c : cases) {
    // The picture and separator are set before both the save and the read, so each date is written
    // and read in the same format. The cases include two-digit years on both sides of 2000 and a
    // long picture with names.
    UserDefaultFormatSettings.ShortDateFormat = c.picture;
    UserDefaultFormatSettings.DateSeparator = c.separator;
    const TDateTime date = EncodeDate(c.year, c.month, c.day);
    {
      TWinControl form(nullptr);
      auto* d = new TDateTimePicker(&form);
      d->SetName(u"D");
      d->SetDate(date);
      SaveIni(&form, ini);
    }
    TWinControl form(nullptr);
    auto* d = new TDateTimePicker(&form);
    d->SetName(u"D");
    ReadIni(&form, ini);
    // The message shows the text this format gives, so a failing case shows what was stored.
    EXPECT_EQ(d->Date(), date) << U8(c.picture) << " " << U8(DateToStr(date, UserDefaultFormatSettings));
  }
}

// ---------------------------------------------------------------------------
// Files

TEST_F(FormState, FileNamesDecideWhereAndWhetherTheStateGoes) {
  TWinControl form(nullptr);
  auto* e = new TEdit(&form);
  e->SetName(u"E");
  e->SetText(u"x");
  // A name without a folder part: nothing is written.
  SaveIni(&form, string(u"bare.ini"));
  EXPECT_FALSE(FileFacts(u"bare.ini").exists);
  // A missing file: reading changes nothing.
  ReadIni(&form, scratch_.UPath("missing.ini"));
  EXPECT_EQ(e->Text(), u"x");
  // The program's own ".ini" name.
  SetProgramFileName(scratch_.UPath("bin/corvane"));
  SaveIni(&form);
  EXPECT_TRUE(FileFacts(scratch_.UPath("bin/corvane.ini")).exists);
  e->SetText(u"changed");
  // Reading with false uses the program's own ini, which holds "x" from the save above.
  ReadIni(&form, false);
  EXPECT_EQ(e->Text(), u"x");
  // A literal name is a file name, not a Boolean.
  const std::string literal = scratch_.Path("literal.ini");
  // A const char16_t* would also convert to bool. The file appearing shows that the file-name
  // overload was chosen.
  SaveIni(&form, Utf8ToUtf16(literal).c_str());
  EXPECT_TRUE(FileFacts(Utf8ToUtf16(literal)).exists);
}

TEST_F(FormState, AFailedWriteLeavesThePreviousFileWholeAndReachesTheCaller) {
  const string ini = scratch_.UPath("atomic.ini");
  TWinControl form(nullptr);
  auto* e = new TEdit(&form);
  e->SetName(u"E");
  e->SetText(u"first");
  SaveIni(&form, ini);
  const std::string before = testing_support::ReadFile(U8(ini));
  ASSERT_FALSE(before.empty());
  // A 20000-character text makes the file far longer than one 512-byte transfer, so the save goes
  // out in many write calls.
  e->SetText(std::u16string(20000, u'z'));
  {
    testing_support::TFaultyFileSystem fs;
    fs.SetMaxTransfer(512);
    // Writes are made to fail with ENOSPC, so the save cannot finish.
    fs.Fail("Write", ENOSPC, 3);
    // The failure must reach the caller as an exception rather than be swallowed.
    EXPECT_ANY_THROW(SaveIni(&form, ini));
  }
  // The old file is byte for byte as before, not half written, and configparser still reads the
  // first text.
  EXPECT_EQ(testing_support::ReadFile(U8(ini)), before);
  EXPECT_EQ(ConfigParserView(ini), "E|text|first\n");
}

}  // namespace
}  // namespace cv
