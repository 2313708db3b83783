// corvane concord --png, --svg and --html, run as a separate process on
// left-to-right, right-to-left and mixed lines; the page is opened in a real
// browser (headless Chromium) which reports where each hit is marked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace cv {
namespace {

// The program under test, built into the build tree's bin folder and run as a separate process.
const std::string kCorvane = std::string(CV_BUILD_DIR_VALUE) + "/bin/corvane";

// Reads the whole file in binary mode, so the PNG signature and header bytes come back unchanged.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Appending 2>&1 puts the program's error messages into the returned text, which the assertions
// print on failure. status gets the raw pclose value and is only compared with 0. If popen fails,
// status is left as it was, so callers set it to -1 first to make that a failure.
std::string RunCommand(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = ::pclose(p);
  return out;
}

// The search resumes one byte past each match, so overlapping matches count: "aa" occurs twice in
// "aaa".
std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// english.txt holds "word" twice and the other two texts once each, giving the 4 hits the tests
// expect. The two non-English texts are the ones whose lines must come out with dir="rtl".
struct Corpus {
  testing_support::ScratchDir dir{"cvrender"};
  Corpus() {
    std::filesystem::create_directories(dir.Path("texts"));
    testing_support::WriteFile(dir.Path("texts/english.txt"),
                               "The word stands here, and the word comes back in a second sentence.\n");
    testing_support::WriteFile(dir.Path("texts/arabic.txt"),
                               "\xD9\x83\xD8\xAA\xD8\xA8 \xD8\xA7\xD9\x84\xD9\x88\xD9\x84\xD8\xAF word "
                               "\xD8\xB1\xD8\xB3\xD8\xA7\xD9\x84\xD8\xA9 \xD8\xB7\xD9\x88\xD9\x8A\xD9\x84\xD8\xA9.\n");
    testing_support::WriteFile(dir.Path("texts/hebrew.txt"),
                               "\xD7\x94\xD7\xA7\xD7\x95\xD7\x91\xD7\xA5 New York word "
                               "\xD7\xA0\xD7\xA9\xD7\x9E\xD7\xA8 \xD7\x91\xD7\xAA\xD7\x99\xD7\xA7\xD7\x99\xD7\x99\xD7\x94.\n");
  }
};

TEST(ConcordancePictures, PngSvgAndPageOfTheLines) {
  Corpus c;
  // The pictures go into the scratch folder, outside texts, so they are not among the inputs
  // searched.
  const std::string png = c.dir.Path("lines.png"), svg = c.dir.Path("lines.svg"), html = c.dir.Path("lines.html");
  int status = -1;
  const std::string out = RunCommand(kCorvane + " concord word " + c.dir.Path("texts") + " --no-colour --png " + png +
                                  " --svg " + svg + " --html " + html,
                              status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("4 hits"), std::string::npos) << out;

  const std::string p = Slurp(png);
  // 24 bytes is the 8-byte signature plus the IHDR chunk's length, type, width and height fields,
  // 4 bytes each.
  ASSERT_GE(p.size(), 24u);
  EXPECT_EQ(p.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  // Each byte goes through unsigned char first, so a byte of 0x80 or more is not sign-extended
  // before shifting.
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(p[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(p[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(p[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(p[at + 3]));
  };
  EXPECT_EQ(be32(16), 1000u);           // width
  // 12 + 4 * 20 = 92 pixels, one row per hit.
  EXPECT_EQ(be32(20), 12u + 4u * 20u);  // two margins and four rows
  EXPECT_NE(Slurp(svg).find("<svg"), std::string::npos);

  const std::string page = Slurp(html);
  EXPECT_EQ(Count(page, "<mark>word</mark>"), 4u);
  EXPECT_EQ(Count(page, "dir=\"rtl\""), 2u);
  EXPECT_EQ(Count(page, "dir=\"ltr\""), 2u);
  // The page is written without any script; the browser test below adds its own.
  EXPECT_EQ(page.find("<script"), std::string::npos);

  // A picture target that is one of the inputs is refused before searching.
  const std::string refused = RunCommand(kCorvane + " concord word " + c.dir.Path("texts") + " --png " +
                                      c.dir.Path("texts/english.txt"),
                                  status);
  EXPECT_NE(status, 0);
  // The refused target still begins with its original text, so the program did not write to it.
  EXPECT_EQ(Slurp(c.dir.Path("texts/english.txt")).substr(0, 8), "The word");
}

TEST(ConcordancePictures, BrowserShowsEachHitMarkedBetweenItsContexts) {
  int status = -1;
  const std::string browser = RunCommand("command -v chromium || command -v chromium-browser", status);
  // command -v fails when neither name is on the path, and then the test is skipped rather than
  // failed.
  if (status != 0) GTEST_SKIP() << "no Chromium";
  Corpus c;
  const std::string html = c.dir.Path("lines.html");
  RunCommand(kCorvane + " concord word " + c.dir.Path("texts") + " --no-colour --html " + html, status);
  ASSERT_EQ(status, 0);
  // The page as written, with a script that measures the laid-out lines:
  // in a left-to-right line the context before the hit is left of it, in a
  // right-to-left line right of it.
  std::string page = Slurp(html);
  // For each line, the script compares the rectangles of the before context, the mark and the
  // after context. It allows half a pixel for sub-pixel layout and records the mark's computed
  // background colour.
  const std::string probe = R"(<script>
const out = [];
for (const line of document.querySelectorAll('.line')) {
  const b = line.querySelector('.before').getBoundingClientRect();
  const m = line.querySelector('mark');
  const r = m.getBoundingClientRect();
  const a = line.querySelector('.after').getBoundingClientRect();
  const rtl = line.getAttribute('dir') === 'rtl';
  const ok = rtl ? (a.right <= r.left + 0.5 && r.right <= b.left + 0.5)
                 : (b.right <= r.left + 0.5 && r.right <= a.left + 0.5);
  const bg = getComputedStyle(m).backgroundColor;
  out.push((ok ? 'PLACED ' : 'MISPLACED ') + (rtl ? 'rtl ' : 'ltr ') + m.textContent + ' ' + bg);
}
const pre = document.createElement('pre');
pre.id = 'probe';
pre.textContent = out.join('\n');
document.body.appendChild(pre);
</script>
)";
  // The script goes just before the last </body>, so every line already exists when it runs.
  page.insert(page.rfind("</body>"), probe);
  const std::string probed = c.dir.Path("probed.html");
  testing_support::WriteFile(probed, page);
  // --dump-dom prints the document after scripts have run, which includes the pre added by the
  // probe. timeout bounds a browser that hangs.
  const std::string dom = RunCommand("timeout 60 chromium --headless --no-sandbox --disable-gpu --dump-dom file://" + probed,
                              status);
  ASSERT_EQ(status, 0) << dom;
  const std::size_t at = dom.find("<pre id=\"probe\">");
  ASSERT_NE(at, std::string::npos) << dom;
  const std::string report = dom.substr(at);
  // rgb(255, 238, 123) is the mark's computed background. Two ltr lines plus two rtl lines account
  // for all 4 hits.
  EXPECT_EQ(Count(report, "PLACED ltr word rgb(255, 238, 123)"), 2u) << report;
  EXPECT_EQ(Count(report, "PLACED rtl word rgb(255, 238, 123)"), 2u) << report;
  EXPECT_EQ(Count(report, "MISPLACED"), 0u) << report;
}

}  // namespace
}  // namespace cv
