// DrawText's shortening against a plain oracle: on a canvas whose letters
// differ in width and whose pairs "AV" and "To" are kerned closer (so a
// prefix's width is not the sum of its letters'), the end and path
// ellipses keep exactly the longest beginning that fits, as trying every
// cut from the longest down finds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_recording.h"

namespace cv {
namespace {

// Widths: i, l, . and ' ' 3; m and W 12; the ellipsis 9; others 7.  "AV"
// and "To" each take 2 off.
class KernedCanvas : public TRecordingCanvas {
 public:
  static Integer Glyph(char16_t c) {
    switch (c) {
      case u'i': case u'l': case u'.': case u' ': return 3;
      case u'm': case u'W': return 12;
      case u'\u2026': return 9;
      default: return 7;
    }
  }
  static Integer Width(std::u16string_view s) {
    Integer w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      w += Glyph(s[i]);
      if (i > 0 && ((s[i - 1] == u'A' && s[i] == u'V') || (s[i - 1] == u'T' && s[i] == u'o'))) w -= 2;
    }
    return w;
  }
  TSize TextExtent(std::u16string_view s) override { return TSize{Width(s), 16}; }
  bool TextExtentEx(std::u16string_view s, Integer max_extent, Integer* fit, std::vector<Integer>* dx,
                    TSize* size) override {
    if (max_extent < 0) return false;
    Integer n = 0;
    if (dx != nullptr) dx->assign(s.size(), 0);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const Integer w = Width(s.substr(0, i + 1));
      if (dx != nullptr) (*dx)[i] = w;
      if (w <= max_extent && n == static_cast<Integer>(i)) n = static_cast<Integer>(i + 1);
    }
    if (fit != nullptr) *fit = n;
    if (size != nullptr) *size = TSize{Width(s), 16};
    return true;
  }
};

// The oracle: every cut from the longest down; the ellipsis alone when none
// fits.  For a path, the last component kept whole after the ellipsis.
string Oracle(const string& s, Integer avail, bool path) {
  if (KernedCanvas::Width(s) <= avail) return s;
  if (path) {
    const std::size_t sep = s.find_last_of(u"\\/");
    for (std::size_t k = sep + 1; k-- > 0;) {
      const string t = s.substr(0, k) + u'\u2026' + s.substr(sep);
      if (KernedCanvas::Width(t) <= avail) return t;
    }
  }
  for (std::size_t k = s.size(); k-- > 0;) {
    const string t = s.substr(0, k) + u'\u2026';
    if (KernedCanvas::Width(t) <= avail || k == 0) return t;
  }
  return u"\u2026";
}

TEST(CanvasDrawText, EllipsesKeepTheLongestBeginningThatFits) {
  const std::vector<string> texts = {
      u"AVAVAVAVAVAVAV Tomorrow and tomorrow",
      u"illimitable mmmmWWWW illimitable",
      u"The quick brown fox jumps over the lazy dog",
      u"a",
      u"mi",
  };
  const std::vector<string> paths = {
      u"C:\\Tomorrow\\AVAV\\illimitable\\file name.txt",
      u"/home/mmmm/iiii/Today/notes.txt",
  };
  int compared = 0;
  for (Integer avail = 0; avail <= 260; ++avail) {
    for (const string& s : texts) {
      KernedCanvas canvas;
      canvas.DrawText(s, TRect{0, 0, avail, 16}, DT_END_ELLIPSIS);
      const std::vector<TCanvasOp> ops = canvas.TextOps();
      ASSERT_EQ(ops.size(), 1u);
      EXPECT_EQ(ops[0].text, Oracle(s, avail, false)) << "width " << avail;
      ++compared;
    }
    for (const string& s : paths) {
      KernedCanvas canvas;
      canvas.DrawText(s, TRect{0, 0, avail, 16}, DT_PATH_ELLIPSIS);
      const std::vector<TCanvasOp> ops = canvas.TextOps();
      ASSERT_EQ(ops.size(), 1u);
      EXPECT_EQ(ops[0].text, Oracle(s, avail, true)) << "width " << avail;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 261 * 7);
}

}  // namespace
}  // namespace cv
