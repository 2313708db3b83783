/*
 * Checks the dialog hosts: a headless host that answers from a queue of scripted answers on its
 * own clock, and a terminal host driven through a pseudo-terminal. Each test builds a request with
 * Request, passes it to Show along with a help callback, and checks the outcome's modal result,
 * time-out flag and ticked box. The headless cases measure elapsed time from the host's Now(). The
 * terminal cases type keys into the master side before Show and read back what the dialog wrote.
 * When no host is set, the current host falls back to a headless one.
 */
#include "platform/dialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace cv {
namespace {

// The message holds two lines separated by "\r", and the terminal test looks for each line. A
// timeout of 0 means the dialog never closes by itself, and the box is offered only when `box` is
// true.
DialogRequest Request(TMsgDlgButtons buttons, TMsgDlgBtn def, Integer seconds = 0, bool box = false) {
  DialogRequest r;
  r.caption = u"Question";
  r.message = u"Overwrite report.txt?\rIt exists.";
  r.kind = mtConfirmation;
  r.buttons = buttons;
  r.default_button = def;
  r.timeout_seconds = seconds;
  r.with_dont_show = box;
  r.dont_show_text = u"Never show this again";
  r.owned = true;
  return r;
}

// Buttons are combined as bits of a mask, one bit per button, through Btn.
constexpr TMsgDlgButtons kYesNoCancel = Btn(mbYes) | Btn(mbNo) | Btn(mbCancel);

// ---------------------------------------------------------------------------
// Headless host

TEST(HeadlessDialogs, ScriptedAnswers) {
  // result is the modal result, and elapsed is the time in seconds that the host's clock moved
  // during Show.
  struct Case {
    const char* what;
    ScriptedAnswer answer;
    TMsgDlgButtons buttons;
    Integer seconds;
    Integer result;
    bool timed_out;
    double elapsed;
  };
  // Pressing a button the dialog does not offer, or closing it, gives mrCancel. A press that would
  // come after the 10 s time-out loses: the dialog times out at 10 with mrCancel. A press at 9 s
  // comes in time.
  const Case cases[] = {
      {"press", ScriptedAnswer::Press(mbNo, 2), kYesNoCancel, 0, mrNo, false, 2},
      {"enter", ScriptedAnswer::Default(1), kYesNoCancel, 0, mrYes, false, 1},
      {"close", ScriptedAnswer::Close(4), kYesNoCancel, 0, mrCancel, false, 4},
      {"absent button", ScriptedAnswer::Press(mbAbort), kYesNoCancel, 0, mrCancel, false, 0},
      {"wait, timer", ScriptedAnswer::Wait(), kYesNoCancel, 10, mrCancel, true, 10},
      {"late press", ScriptedAnswer::Press(mbNo, 12), kYesNoCancel, 10, mrCancel, true, 10},
      {"in time", ScriptedAnswer::Press(mbNo, 9), kYesNoCancel, 10, mrNo, false, 9},
      {"all", ScriptedAnswer::Press(mbAll), Btn(mbAll) | Btn(mbNoToAll) | Btn(mbYesToAll), 0, 12, false, 0},
      {"no to all", ScriptedAnswer::Press(mbNoToAll), Btn(mbAll) | Btn(mbNoToAll), 0, 13, false, 0},
      {"yes to all", ScriptedAnswer::Press(mbYesToAll), Btn(mbYesToAll), 0, 14, false, 0},
  };
  // A new host for each case keeps Shown() to exactly this one dialog.
  for (const Case& c : cases) {
    HeadlessDialogHost host;
    const TDateTime t0 = host.Now();
    host.Script(c.answer);
    const DialogOutcome out = host.Show(Request(c.buttons, mbYes, c.seconds), {});
    EXPECT_EQ(out.modal_result, c.result) << c.what;
    EXPECT_EQ(out.timed_out, c.timed_out) << c.what;
    // TDateTime counts days, so the difference is multiplied by 86400 to give seconds.
    EXPECT_NEAR((host.Now() - t0) * 86400.0, c.elapsed, 1e-6) << c.what;
    EXPECT_EQ(host.Shown().size(), 1u);
  }
}

// With nothing scripted, the dialog returns the default button's result.
TEST(HeadlessDialogs, EmptyScriptTakesTheDefault) {
  HeadlessDialogHost host;
  EXPECT_EQ(host.Show(Request(kYesNoCancel, mbNo), {}).modal_result, mrNo);
  EXPECT_EQ(host.Show(Request(Btn(mbOK), mbOK), {}).modal_result, mrOk);
}

// A Help press calls the callback and keeps the dialog open for the next scripted answer, so two
// helps are followed by No.
TEST(HeadlessDialogs, HelpKeepsTheDialogOpen) {
  HeadlessDialogHost host;
  int helps = 0;
  host.Script(ScriptedAnswer::Press(mbHelp, 1));
  host.Script(ScriptedAnswer::Press(mbHelp, 1));
  host.Script(ScriptedAnswer::Press(mbNo, 1));
  const DialogOutcome out = host.Show(Request(kYesNoCancel | Btn(mbHelp), mbYes, 10), [&] { ++helps; });
  EXPECT_EQ(helps, 2);
  EXPECT_EQ(out.modal_result, mrNo);
  // Time spent on help counts against the time-out.
  host.Script(ScriptedAnswer::Press(mbHelp, 6));
  // The two presses add up to 6 + 6 = 12 s, which is past the 10 s limit, so the No comes too
  // late.
  host.Script(ScriptedAnswer::Press(mbNo, 6));
  const DialogOutcome late = host.Show(Request(kYesNoCancel | Btn(mbHelp), mbYes, 10), [&] { ++helps; });
  EXPECT_TRUE(late.timed_out);
  EXPECT_EQ(late.modal_result, mrCancel);
}

TEST(HeadlessDialogs, TickOnlyWhereTheBoxIsOffered) {
  HeadlessDialogHost host;
  // The third argument ticks the box, but the tick only counts when the request offers the box.
  host.Script(ScriptedAnswer::Press(mbYes, 0, true));
  EXPECT_FALSE(host.Show(Request(kYesNoCancel, mbYes), {}).dont_show_ticked);
  host.Script(ScriptedAnswer::Press(mbYes, 0, true));
  EXPECT_TRUE(host.Show(Request(kYesNoCancel, mbYes, 0, true), {}).dont_show_ticked);
}

TEST(HeadlessDialogs, CurrentHostDefaultsToHeadless) {
  // With no host set, a headless host with an empty script takes the default answer, here No.
  SetDialogHost(nullptr);
  EXPECT_EQ(CurrentDialogHost().Show(Request(kYesNoCancel, mbNo), {}).modal_result, mrNo);
  HeadlessDialogHost mine;
  SetDialogHost(&mine);
  EXPECT_EQ(&CurrentDialogHost(), &mine);
  SetDialogHost(nullptr);
  EXPECT_NE(&CurrentDialogHost(), &mine);
}

// ---------------------------------------------------------------------------
// Terminal host, through a pseudo-terminal

class PseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. grantpt and
    // unlockpt must succeed before the slave side can be opened.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    termios t{};
    ASSERT_EQ(tcgetattr(slave_, &t), 0);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // only the dialog's own output comes back
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &t), 0);
  }
  // A descriptor set to -1 has already been closed by the test itself.
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  // Keys written to the master arrive as input on the slave, where the dialog reads them.
  void Type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), (ssize_t)keys.size()); }
  // Reads whatever the dialog wrote until nothing more arrives for 50 ms or the read ends or
  // fails.
  std::string Screen() {
    std::string out;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) break;
      char buf[512];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

  int master_ = -1;
  int slave_ = -1;
};

// Buttons are numbered from 1 in the order they are offered, and the default one is marked. An
// answer may also be the button's caption in any case, as "cancel" shows.
TEST_F(PseudoTerminal, ChooseAButtonByNumberOrCaption) {
  TerminalDialogHost host(slave_, slave_);
  Type("2\n");
  DialogOutcome out = host.Show(Request(kYesNoCancel, mbYes), {});
  EXPECT_EQ(out.modal_result, mrNo);
  EXPECT_FALSE(out.timed_out);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("Question"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Overwrite report.txt?"), std::string::npos);
  EXPECT_NE(screen.find("It exists."), std::string::npos);
  EXPECT_NE(screen.find("[1] Yes (default)"), std::string::npos);
  EXPECT_NE(screen.find("[2] No"), std::string::npos);
  EXPECT_NE(screen.find("[3] Cancel"), std::string::npos);

  Type("cancel\n");
  EXPECT_EQ(host.Show(Request(kYesNoCancel, mbYes), {}).modal_result, mrCancel);
  Screen();
}

TEST_F(PseudoTerminal, EnterTakesTheDefault) {
  TerminalDialogHost host(slave_, slave_);
  Type("\n");
  EXPECT_EQ(host.Show(Request(kYesNoCancel, mbNo), {}).modal_result, mrNo);
  Screen();
}

// "9" names no button and "maybe" matches no caption, so each gets a "please choose" prompt before
// "1" picks Yes.
TEST_F(PseudoTerminal, WrongAnswersAreAskedAgain) {
  TerminalDialogHost host(slave_, slave_);
  Type("9\nmaybe\n1\n");
  EXPECT_EQ(host.Show(Request(kYesNoCancel, mbNo), {}).modal_result, mrYes);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("please choose"), std::string::npos) << screen;
}

TEST_F(PseudoTerminal, HelpAndTheBox) {
  TerminalDialogHost host(slave_, slave_);
  int helps = 0;
  // "help" runs the callback and asks again; "!yes" picks Yes and also ticks the box.
  Type("help\n!yes\n");
  const DialogOutcome out = host.Show(Request(kYesNoCancel | Btn(mbHelp), mbNo, 0, true), [&] { ++helps; });
  EXPECT_EQ(helps, 1);
  EXPECT_EQ(out.modal_result, mrYes);
  EXPECT_TRUE(out.dont_show_ticked);
  EXPECT_NE(Screen().find("Never show this again"), std::string::npos);
}

TEST_F(PseudoTerminal, TimesOutWithoutAnAnswer) {
  TerminalDialogHost host(slave_, slave_);
  const DialogOutcome out = host.Show(Request(kYesNoCancel, mbYes, 1), {});
  EXPECT_TRUE(out.timed_out);
  EXPECT_EQ(out.modal_result, mrCancel);
  // With no input, the one-second limit closes the dialog with mrCancel, and the prompt states the
  // limit.
  EXPECT_NE(Screen().find("closes by itself after 1 s"), std::string::npos);
  // A half-typed line does not stop the timer.
  Type("2");
  const DialogOutcome partial = host.Show(Request(kYesNoCancel, mbYes, 1), {});
  EXPECT_TRUE(partial.timed_out);
  Screen();
}

TEST_F(PseudoTerminal, EndOfInputClosesTheDialog) {
  TerminalDialogHost host(slave_, slave_);
  // Closing the master gives the dialog end of input, and it closes with mrCancel rather than a
  // time-out.
  close(master_);
  master_ = -1;
  const DialogOutcome out = host.Show(Request(kYesNoCancel, mbYes), {});
  EXPECT_EQ(out.modal_result, mrCancel);
  EXPECT_FALSE(out.timed_out);
}

}  // namespace
}  // namespace cv
