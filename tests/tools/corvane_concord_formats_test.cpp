// corvane concord's table formats, contexts and terminal columns: the rows
// of every format read back by Python's csv and json modules, the offsets
// and the corpus fingerprint recomputed in Python from the files
// themselves, contexts in words and within sentences, and the node column
// measured with Python's unicodedata.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/corvane_run.h"

namespace {

using namespace corvane_test;

class CorvaneConcordFormatsTest : public TCorvaneFolder {};

// The texts of the format test: sentences, CJK, a combining accent, a
// right-to-left line, CR LF line ends, a TAB, a backslash, a quote and a
// comma (which the formats must escape), and a zip archive holding two of
// them.
constexpr char kMakeFixture[] =
    "import sys, zipfile\n"
    "d = sys.argv[1]\n"
    "texts = {\n"
    "  'a.txt': 'The cat sat.\\tThen \"the\" dog, the end!\\r\\nWhy did the cat go?\\n\\nthe last',\n"
    "  'b.txt': '\\u732bが好き。the \\u732b\\U00020000 is e\\u0301te the cafe\\u0301, ok\\n',\n"
    "  'c.txt': '\\u05e9\\u05dc\\u05d5\\u05dd the \\\\\\u05e2\\u05d5\\u05dc\\u05dd\\n',\n"
    "}\n"
    "for n, t in texts.items():\n"
    "    open(d + '/' + n, 'w', encoding='utf-8', newline='').write(t)\n"
    "with zipfile.ZipFile(d + '/z.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
    "    z.writestr('in/a.txt', texts['a.txt'].encode('utf-8'))\n"
    "    z.writestr('c.txt', texts['c.txt'].encode('utf-8'))\n";

// Reads every output back and checks it against the texts.  out.<fmt> are
// the direct runs, load.<fmt> the saved concordance loaded again.
constexpr char kCheck[] =
    "import csv, json, os, sys, zipfile\n"
    "d = sys.argv[1]\n"
    "os.chdir(d)\n"
    "def unescape(c):\n"
    "    out, i = '', 0\n"
    "    while i < len(c):\n"
    "        if c[i] == '\\\\':\n"
    "            out += {'t': '\\t', 'n': '\\n', 'r': '\\r', '\\\\': '\\\\'}[c[i + 1]]; i += 2\n"
    "        else:\n"
    "            out += c[i]; i += 1\n"
    "    return out\n"
    "def tsv(name):\n"
    "    lines = open(name, encoding='utf-8', newline='').read().split('\\n')\n"
    "    assert lines[0].startswith('# corvane concord') and lines[-1] == '', lines[0]\n"
    "    assert lines[1] == 'file\\tmember\\tstart\\tend\\tleft\\tnode\\tright', lines[1]\n"
    "    return lines[0], [[unescape(c) for c in l.split('\\t')] for l in lines[2:-1]]\n"
    "def csvrows(name):\n"
    "    with open(name, encoding='utf-8', newline='') as f:\n"
    "        rows = list(csv.reader(f))\n"
    "    assert rows[0][0].startswith('# corvane concord'), rows[0]\n"
    "    assert rows[1] == ['file', 'member', 'start', 'end', 'left', 'node', 'right'], rows[1]\n"
    "    return rows[2:]\n"
    "def jsonrows(name):\n"
    "    recs = [json.loads(l) for l in open(name, encoding='utf-8')]\n"
    "    cols = recs[0]['columns']\n"
    "    assert cols == ['file', 'member', 'start', 'end', 'left', 'node', 'right'], cols\n"
    "    for r in recs[1:]:\n"
    "        assert isinstance(r['start'], int) and isinstance(r['end'], int), r\n"
    "    return recs[0], [[str(r[c]) for c in cols] for r in recs[1:]]\n"
    "first, rows = tsv('out.tsv')\n"
    "assert csvrows('out.csv') == rows, 'csv'\n"
    "head, j = jsonrows('out.jsonl')\n"
    "assert j == rows, 'jsonl'\n"
    // Load: the same rows in every format.
    "assert tsv('load.tsv')[1] == rows, 'load tsv'\n"
    "assert csvrows('load.csv') == rows, 'load csv'\n"
    "assert jsonrows('load.jsonl')[1] == rows, 'load jsonl'\n"
    // The header: words, settings and the corpus fingerprint, recomputed.
    "names = ['a.txt', 'b.txt', 'c.txt', 'z.zip']\n"
    "texts = {n: open(n, encoding='utf-8', newline='').read() for n in names[:3]}\n"
    "z = zipfile.ZipFile('z.zip')\n"
    "members = {i.filename: i for i in z.infolist()}\n"
    "items = [(n, os.path.getsize(n), os.stat(n).st_mtime_ns) for n in names[:3]]\n"
    "items += [('z.zip/' + m, members[m].file_size, os.stat('z.zip').st_mtime_ns) for m in ['in/a.txt', 'c.txt']]\n"
    "h = 0xcbf29ce484222325\n"
    "for n, size, ns in items:\n"
    "    for b in n.encode() + b'\\0' + str(size).encode() + b'\\0' + ('%d.%09d' % divmod(ns, 10**9)).encode() + b'\\n':\n"
    "        h = ((h ^ b) * 0x100000001b3) % 2**64\n"
    "fp = 'fnv1a64:%016x' % h\n"
    "assert head['corpus'] == {'fingerprint': fp, 'texts': 5, 'bytes': sum(i[1] for i in items)}, (head['corpus'], fp)\n"
    "assert head['words'] == ['the', 'cat'] and head['settings']['left'] == '9', head\n"
    "assert head['settings']['right'] == '7' and head['settings']['unit'] == 'characters', head\n"
    "assert ' | words: the cat | settings: left=9 right=7 ' in first and fp in first, first\n"
    // Columns and offsets: node, left and right cut from the text itself.
    "def clean(s):\n"
    "    return ''.join(' ' if ord(c) < 32 or c in '\\u2028\\u2029\\x85' else c for c in s)\n"
    "seen = set()\n"
    "for f, m, start, end, left, node, right in rows:\n"
    "    t = z.read(m).decode('utf-8') if m else texts[f]\n"
    "    u = t.encode('utf-16-le')\n"
    "    s, e = int(start), int(end)\n"
    "    unit = lambda a, b: u[2 * max(a, 0):2 * b].decode('utf-16-le')\n"
    "    assert unit(s, e) == node and node.lower() in ('the', 'cat'), (f, m, s, node)\n"
    "    assert clean(unit(s - 9, s)) == left and clean(unit(e, e + 7)) == right, (f, m, left, right)\n"
    "    seen.add((f, m))\n"
    "assert seen == {('a.txt', ''), ('b.txt', ''), ('c.txt', ''), ('z.zip', 'in/a.txt'), ('z.zip', 'c.txt')}, seen\n"
    // The text lines: one per row, the same whether loaded or not.
    "x = open('out.text', encoding='utf-8').read().split('\\n')\n"
    "assert x == open('load.text', encoding='utf-8').read().split('\\n'), 'load text'\n"
    "assert len(x) == len(rows) + 3, (len(x), len(rows))\n"
    "print(len(rows))\n";

TEST_F(CorvaneConcordFormatsTest, FormatsOffsetsAndLoadAgree) {
  Write("make.py", kMakeFixture);
  ASSERT_EQ(Sh("/usr/bin/python3 " + Quoted(P("make.py")) + " " + Quoted(dir_.string())).status, 0);
  const std::string run = "concord 'the/cat' a.txt b.txt c.txt z.zip --left 9 --right 7 --no-colour";
  ASSERT_EQ(Run(run + " -o saved.cnc > out.text", false).status, 0);
  for (const char* fmt : {"tsv", "csv", "jsonl"}) {
    const std::string f = fmt;
    ASSERT_EQ(Run(run + " --format " + f + " > out." + f, false).status, 0) << f;
    ASSERT_EQ(Run("concord --load saved.cnc --format " + f + " > load." + f, false).status, 0) << f;
  }
  ASSERT_EQ(Run("concord --load saved.cnc --left 9 --right 7 --no-colour > load.text", false).status, 0);
  Write("check.py", kCheck);
  const TRun r = Sh("/usr/bin/python3 " + Quoted(P("check.py")) + " " + Quoted(dir_.string()) + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(std::atoi(r.out.c_str()), 18) << r.out;
}

// The left and right context of the one hit of a TSV run.
std::pair<std::string, std::string> Context(const TRun& r) {
  const std::vector<std::string> lines = Lines(r.out);
  if (lines.size() != 3) return {"<" + std::to_string(lines.size()) + " lines>", r.out};
  std::vector<std::string> cells;
  std::string cell;
  for (char c : lines[2] + '\t') {
    if (c == '\t') {
      cells.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  return cells.size() == 7 ? std::make_pair(cells[4], cells[6]) : std::make_pair(std::string("<cells>"), r.out);
}

TEST_F(CorvaneConcordFormatsTest, ContextInWordsAndWithinSentences) {
  Write("t.txt",
        "One two, three four. Five six seven eight nine ten.\n\nEleven twelve.\n"
        "It cost 5.5 units today. Next. \"Stop now.\" He said go. Then\n");
  struct {
    const char* word;
    const char* options;
    const char* left;
    const char* right;
  } const cases[] = {
      {"seven", "--left 4 --right 6", "six ", " eight"},
      {"seven", "--left 0 --right 0", "", ""},
      {"seven", "--words --left 2 --right 1", "Five six ", " eight"},
      {"seven", "--context-unit words -w 3", "four. Five six ", " eight nine ten"},
      {"seven", "--words -w 5 --within sentence", "Five six ", " eight nine ten."},
      {"three", "--within sentence -w 100", "One two, ", " four."},
      // An empty line ends a sentence; a full stop between digits does not.
      {"twelve", "--within sentence -w 100", "Eleven ", "."},
      {"units", "--within sentence -w 100", "It cost 5.5 ", " today."},
      // Closing quotes stay with the sentence they close.
      {"now", "--within sentence -w 100", "\"Stop ", ".\""},
      {"said", "--within sentence -w 100", "He ", " go."},
  };
  for (const auto& c : cases) {
    const TRun r = Run(std::string("concord ") + c.word + " t.txt --format tsv " + c.options, false);
    ASSERT_EQ(r.status, 0) << c.word << " " << c.options << "\n" << r.out;
    const auto [left, right] = Context(r);
    EXPECT_EQ(left, c.left) << c.word << " " << c.options;
    EXPECT_EQ(right, c.right) << c.word << " " << c.options;
  }
  EXPECT_EQ(Run("concord seven t.txt --within paragraph").status, 2);
  EXPECT_EQ(Run("concord seven t.txt --context-unit lines").status, 2);
}

// The node and the file name start in the same display column on every
// line, measured with Python's unicodedata: wide and fullwidth characters
// take two columns, combining marks none.  A context is cut between whole
// characters.
TEST_F(CorvaneConcordFormatsTest, TerminalLinesAlignByDisplayWidth) {
  Write("make.py",
        "import sys\n"
        "open(sys.argv[1] + '/w.txt', 'w', encoding='utf-8').write(\n"
        "  '\\u6f22\\u5b57\\u6f22\\u5b57\\u6f22\\u5b57\\u6f22 zq \\u6f22\\u5b57\\u6f22\\u5b57\\u6f22\\u5b57\\u6f22\\n'\n"
        "  'e\\u0301e\\u0301e\\u0301e\\u0301e\\u0301e\\u0301 zq cafe\\u0301 cafe\\u0301 cafe\\u0301\\n'\n"
        "  '\\uff21\\uff22\\uff23 short zq \\uff21\\uff22\\uff23\\uff24\\uff25\\uff26\\n'\n"
        "  'plain text here zq more plain text\\n'\n"
        "  '\\ud55c\\uad6d\\uc5b4 zq \\u1112\\u1161\\u11ab\\u1100\\u116e\\u11a8 x\\n'\n"
        "  'xxab\\u0301cdefghij zq lmnopqrstu\\n')\n");
  ASSERT_EQ(Sh("/usr/bin/python3 " + Quoted(P("make.py")) + " " + Quoted(dir_.string())).status, 0);
  ASSERT_EQ(Run("concord zq w.txt -w 9 --no-colour > out.text", false).status, 0);
  Write("check.py",
        "import sys, unicodedata\n"
        "def width(s):\n"
        "    w = 0\n"
        "    for c in s:\n"
        "        if unicodedata.category(c) in ('Mn', 'Me', 'Cf') or 0x1160 <= ord(c) <= 0x11ff:\n"
        "            continue\n"
        "        w += 2 if unicodedata.east_asian_width(c) in 'WF' else 1\n"
        "    return w\n"
        "lines = open(sys.argv[1], encoding='utf-8').read().split('\\n')[1:-2]\n"
        "assert len(lines) == 6, lines\n"
        "for l in lines:\n"
        "    assert width(l[:l.index(' zq ')]) == 9, (l, width(l[:l.index(' zq ')]))\n"
        "    assert width(l[:l.rindex('w.txt')]) == 9 + 4 + 9 + 2, l\n"
        "# A cut never leaves a mark without the character it sits on.\n"
        "assert lines[5] == 'cdefghij  zq  lmnopqrs  w.txt', lines[5]\n");
  const TRun r = Sh("/usr/bin/python3 " + Quoted(P("check.py")) + " " + Quoted(P("out.text")) + " 2>&1");
  EXPECT_EQ(r.status, 0) << r.out << Read("out.text");
}

// Ctrl-C with the output on a terminal (a pseudo-terminal here): the lines
// found so far are all printed, then a footer; the status is 130 and the
// results file being saved is gone.
TEST_F(CorvaneConcordFormatsTest, InterruptOnATerminalPrintsWhatWasFound) {
  const TRun r = InterruptConcordOnATerminal("", false);
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
