// The folder edit: its button asks the dialog host's folder chooser, a
// chosen folder becomes the text, a cancelled one changes nothing; the
// chooser of the headless and of the terminal host.
#include "controls/file_folder_open_dlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/utf.h"

namespace cv {
namespace {

class FolderEdit : public ::testing::Test {
 protected:
  void SetUp() override { SetDialogHost(&host_); }
  void TearDown() override { SetDialogHost(nullptr); }

  // Clicks at a client point of the edit, as a host delivers a click.
  static void ClickAt(TControl& c, Integer x, Integer y) {
    c.Perform(WM_LBUTTONDOWN, 0, PointToLParam(x, y));
    c.Perform(WM_LBUTTONUP, 0, PointToLParam(x, y));
  }

  HeadlessDialogHost host_;
};

TEST_F(FolderEdit, ButtonAsksTheChooserAndTakesWhatItGives) {
  TMyOpenFolderDialog edit(nullptr);
  edit.SetBounds(0, 0, 200, 21);
  edit.SetText(u"/home/me/corpus");
  int changes = 0, base_clicks = 0;
  edit.OnChange = [&](TEditBtn&) { ++changes; };
  edit.OnClickBtn = [&](TEditBtn&) { ++base_clicks; };
  const TRect b = edit.ButtonRect();
  EXPECT_EQ(b, (TRect{179, 0, 200, 21}));

  struct Step {
    bool scripted;
    const char16_t* answer;   // what the chooser gives
    const char16_t* text;     // the edit's text afterwards
    int changes;              // OnChange count afterwards
  } const steps[] = {
      {false, u"", u"/home/me/corpus", 0},           // no answer: cancelled
      {true, u"", u"/home/me/corpus", 0},            // cancelled explicitly
      {true, u"/data/texts", u"/data/texts", 1},     // chosen
      {true, u"/data/texts", u"/data/texts", 2},     // the same again still changes
      {true, u"", u"/data/texts", 2},                // cancelled: unchanged
  };
  std::size_t asked = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(Utf16ToUtf8(s.answer));
    const string before = edit.Text();
    if (s.scripted) host_.ScriptFolder(s.answer);
    ClickAt(edit, b.Left + 3, 10);
    ++asked;
    ASSERT_EQ(host_.FoldersAsked().size(), asked);
    const FolderRequest& r = host_.FoldersAsked().back();
    EXPECT_EQ(r.title, u"Select Folder");
    EXPECT_EQ(r.ok_label, u"Select");
    EXPECT_EQ(r.suggested, before);
    EXPECT_EQ(edit.Text(), s.text);
    EXPECT_EQ(changes, s.changes);
  }
  EXPECT_EQ(base_clicks, static_cast<int>(asked));
  EXPECT_EQ(edit.Folder(), u"/data/texts");
  EXPECT_EQ(host_.PendingFolderAnswers(), 0u);

  // A click on the text part, or on a disabled edit, asks nothing.
  ClickAt(edit, 20, 10);
  edit.SetEnabled(false);
  ClickAt(edit, b.Left + 3, 10);
  EXPECT_EQ(host_.FoldersAsked().size(), asked);
}

TEST_F(FolderEdit, ChosenExistingFileOrFolder) {
  TMyOpenFileDialog edit(nullptr);
  EXPECT_FALSE(edit.ChosenExistingFileOrFolder(u"/tmp"));
  EXPECT_EQ(edit.Folder(), u"");
  host_.ScriptFolder(u"/srv/corpora/new");
  EXPECT_TRUE(edit.ChosenExistingFileOrFolder(u"/tmp"));
  EXPECT_EQ(edit.Folder(), u"/srv/corpora/new");
  EXPECT_EQ(edit.Text(), u"");  // the routine itself leaves the text alone
  EXPECT_EQ(ChosenFolder(u"T", u"OK", u"/x"), u"");
  EXPECT_EQ(host_.FoldersAsked().back().title, u"T");
}

TEST_F(FolderEdit, GlyphAndRegistration) {
  TMyOpenFolderDialog edit(nullptr);
  EXPECT_EQ(edit.Glyph().Width, 16);
  EXPECT_EQ(edit.Glyph().Height, 16);
  TBitmap b;
  EXPECT_FALSE(LoadBitmapResource(u"IMG_2", b));
  EXPECT_EQ(b.Width, 0);
  EXPECT_TRUE(LoadBitmapResource(u"IMG_1", b));
  EXPECT_EQ(b.Pixels, edit.Glyph().Pixels);

  RegisterFileFolderOpenDlg();
  int found = 0;
  for (const TComponentClassEntry& e : RegisteredComponentClasses())
    if (e.class_name == u"TMyOpenFolderDialog" || e.class_name == u"TMyOpenFileDialog") {
      EXPECT_EQ(e.palette_page, u"Samples");
      ++found;
    }
  EXPECT_EQ(found, 2);
  TComponent owner(nullptr);
  EXPECT_NE(dynamic_cast<TMyOpenFileDialog*>(CreateComponentOfClass(u"TMyOpenFileDialog", &owner)), nullptr);
}

// The terminal host's chooser: one line of input per question.
TEST(TerminalFolderChooser, Answers) {
  struct Case {
    const char* input;
    const char16_t* suggested;
    const char16_t* answer;
  } const cases[] = {
      {"/data/a\n", u"/tmp", u"/data/a"},
      {"  /data/with space  \n", u"/tmp", u"/data/with space"},
      {"\n", u"/tmp", u"/tmp"},
      {"\n", u"", u""},
      {"", u"/tmp", u""},  // end of input: cancelled
      {"/no/newline", u"/tmp", u"/no/newline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const std::string input = c.input;
    ASSERT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    TerminalDialogHost host(in[0], out[1]);
    EXPECT_EQ(host.ChooseFolder(FolderRequest{u"Select Folder", u"Select", c.suggested}), c.answer);
    ::close(out[1]);
    std::string shown;
    char buf[512];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) shown.append(buf, static_cast<std::size_t>(n));
    ::close(in[0]);
    ::close(out[0]);
    EXPECT_NE(shown.find("== Select Folder =="), std::string::npos) << shown;
    EXPECT_NE(shown.find("Select> "), std::string::npos) << shown;
    if (c.suggested[0] != 0) {
      EXPECT_NE(shown.find(Utf16ToUtf8(c.suggested)), std::string::npos) << shown;
    }
  }
}

// A host that knows no folder chooser cancels it.
TEST(FolderChooserDefault, HostWithoutOneCancels) {
  struct Bare : DialogHost {
    DialogOutcome Show(const DialogRequest&, const std::function<void()>&) override { return {}; }
    TDateTime Now() override { return 0; }
  } bare;
  SetDialogHost(&bare);
  TMyOpenFolderDialog edit(nullptr);
  edit.SetText(u"/keep");
  edit.ClickBtn();
  EXPECT_EQ(edit.Text(), u"/keep");
  SetDialogHost(nullptr);
}

}  // namespace
}  // namespace cv
