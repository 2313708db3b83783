// corvane on hostile but realistic input: saving never destroys a file,
// counts are right on awkward texts, odd files neither hang nor exhaust
// memory, one bad input does not end the run, and nothing read from a file
// reaches the terminal raw.  Each case is a command as a user would type it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "tests/tools/corvane_run.h"

namespace corvane_test {
namespace {

using CorvaneFaults = TCorvaneFolder;

// Entries of the folder other than those named.
std::vector<std::string> Others(const fs::path& dir, std::vector<std::string> known) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Saving (-o)

TEST_F(CorvaneFaults, SavingRefusesWhatItMustNotReplace) {
  Write("corpus.txt", "the only copy\n");
  Write("ro.cvc", "read-only\n");
  ::chmod(P("ro.cvc").c_str(), 0444);
  fs::create_directory(P("folder"));
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0644), 0);
  fs::create_symlink("corpus.txt", P("to_input.cvc"));
  fs::create_symlink("nothing", P("dangling.cvc"));
  struct Case {
    const char* target;
    const char* why;
  } cases[] = {
      {"corpus.txt", "one of the files this run reads"},
      {"to_input.cvc", "one of the files this run reads"},
      {"ro.cvc", "read-only"},
      {"folder", "folder"},
      {"fifo", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {"dangling.cvc", "symbolic link to nothing"},
  };
  for (const auto& c : cases) {
    const TRun r = Run(std::string("concord the corpus.txt --no-colour -o ") + c.target);
    EXPECT_EQ(r.status, 1) << c.target << "\n" << r.out;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << c.target << "\n" << r.out;
    EXPECT_EQ(r.out.find("hits in"), std::string::npos) << "searched before refusing: " << c.target;
  }
  EXPECT_EQ(Read("corpus.txt"), "the only copy\n");
  EXPECT_EQ(Read("ro.cvc"), "read-only\n");
  struct stat st {};
  ASSERT_EQ(::stat(P("ro.cvc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(P("to_input.cvc")));
  // A word list saved over one of its own inputs is refused the same way.
  EXPECT_EQ(Run("wordlist corpus.txt -o corpus.txt").status, 1);
  EXPECT_EQ(Read("corpus.txt"), "the only copy\n");
  // Nothing is left beside them.
  EXPECT_EQ(Others(dir_, {"corpus.txt", "ro.cvc", "folder", "fifo", "to_input.cvc", "dangling.cvc"}),
            std::vector<std::string>{});
}

TEST_F(CorvaneFaults, SavingWritesThroughLinksAndKeepsTheMode) {
  Write("a.txt", "the cat and the dog\n");
  Write("old.cvc", "an old results file\n");
  ::chmod(P("old.cvc").c_str(), 0640);
  fs::create_directory(P("keep"));
  fs::create_symlink("../old.cvc", P("keep/link.cvc"));
  const TRun r = Run("concord the a.txt --no-colour -o keep/link.cvc");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::is_symlink(P("keep/link.cvc")));
  const TRun load = Run("concord --load old.cvc --no-colour");
  EXPECT_EQ(load.status, 0) << load.out;
  EXPECT_EQ(load.out, r.out);
  struct stat st {};
  ASSERT_EQ(::stat(P("old.cvc").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Others(dir_, {"a.txt", "old.cvc", "keep"}), std::vector<std::string>{});
}

TEST_F(CorvaneFaults, AnInterruptedSaveLeavesNoTemporaryFile) {
  // Enough text that the run is still going when the signal comes.
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "alpha beta gamma delta ";
  Write("big.txt", text);
  for (int sig : {SIGINT, SIGTERM}) {
    const std::string cmd = "cd " + Quoted(dir_.string()) + " && exec " + Corvane() +
                            " concord 'a*' big.txt -w 200 -o out.cvc >/dev/null 2>&1";
    const pid_t pid = StartSh(cmd);
    ASSERT_GE(pid, 0);
    // Wait until the temporary file exists, then interrupt.
    bool seen = false;
    for (int i = 0; i < 400 && !seen; ++i) {
      seen = !Others(dir_, {"big.txt"}).empty();
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, sig);
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(seen) << sig;
    if (WIFSIGNALED(st)) {
      EXPECT_EQ(WTERMSIG(st), sig);
    }
    EXPECT_EQ(Others(dir_, {"big.txt", "out.cvc"}), std::vector<std::string>{}) << "signal " << sig;
  }
}

// ---------------------------------------------------------------------------
// Counts on awkward texts

TEST_F(CorvaneFaults, AwkwardTextsGiveTheRightCounts) {
  std::string late(80000, ' ');
  for (std::size_t i = 0; i < late.size(); i += 2) late[i] = 'a';
  late += "caf\xC3\xA9 the end\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* word;
    long long hits;
  } cases[] = {
      {"a NUL hides nothing", std::string("the cat\0 and the dog the end\n", 29), "the", 3},
      {"UTF-8 decided after 64 KiB", late, "caf\xC3\xA9", 1},
      {"UTF-16 with a mark and an odd length", std::string("\xFF\xFEt\0h\0e\0 \0c\0a\0t\0x", 17), "the", 1},
      {"big-endian UTF-16 with a mark", std::string("\xFE\xFF\0t\0h\0e\0 \0t\0h\0e", 16), "the", 2},
      {"cp1252 text", "caf\xE9 the\n", "the", 1},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.bytes);
    const TRun conc = Run(std::string("concord ") + Quoted(c.word) + " t.txt -q");
    EXPECT_EQ(conc.status, 0) << c.what << "\n" << conc.out;
    EXPECT_EQ(HitsOf(conc.out), c.hits) << c.what << "\n" << conc.out;
    // The word list reads the same text the same way.
    const TRun wl = Run("wordlist t.txt --tsv --top 0", false);
    EXPECT_EQ(wl.status, 0) << c.what;
    const std::string word = std::string(c.word) == "caf\xC3\xA9" ? "caf\xC3\xA9" : c.word;
    EXPECT_NE(wl.out.find(word + "\t" + std::to_string(c.hits) + "\t"), std::string::npos) << c.what << "\n" << wl.out;
  }
}

// Damaged UTF-8 neither stops the reading nor hides the words around it: a
// text with good UTF-8 in it is read as UTF-8, the damage shown as U+FFFD;
// one with none is read as UTF-8 or as a one-byte code page, as the
// detector decides.  Either way the damaged bytes never reach the output.
TEST_F(CorvaneFaults, DamagedUtf8HidesNoWordsAroundIt) {
  struct Case {
    const char* what;
    std::string damage;
  } cases[] = {
      {"a cut 3-byte sequence", "\xE2\x82"},
      {"a cut 4-byte sequence at the end of a word", "x\xF0\x9F\x98"},
      {"overlong '/'", "\xC0\xAF \xE0\x80\xAF"},
      {"overlong NUL", "\xC0\x80"},
      {"lone continuation bytes", "\x80\x80 \xBF"},
      {"a UTF-16 surrogate", "\xED\xA0\x80 \xED\xBF\xBF"},
      {"past U+10FFFF and 5-byte forms", "\xF4\x90\x80\x80 \xF8\x88\x80\x80\x80"},
      {"bytes never in UTF-8", "\xFE\xFF"},
  };
  for (const char* good : {"", "caf\xC3\xA9 na\xC3\xAFve "}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.what) + (*good ? " in good UTF-8" : "");
      Write("t.txt", std::string(good) + "the " + c.damage + " the " + c.damage + "\nthe end " + c.damage);
      const TRun conc = Run("concord the t.txt --no-colour");
      EXPECT_EQ(conc.status, 0) << what << "\n" << conc.out;
      EXPECT_EQ(HitsOf(conc.out), 3) << what << "\n" << conc.out;
      EXPECT_EQ(conc.out.find(c.damage), std::string::npos) << what << "\n" << conc.out;
      if (*good) {
        EXPECT_NE(conc.out.find(good), std::string::npos) << what << "\n" << conc.out;
        EXPECT_NE(conc.out.find("\xEF\xBF\xBD"), std::string::npos) << what << "\n" << conc.out;
      }
      const TRun wl = Run("wordlist t.txt --tsv --top 0");
      EXPECT_EQ(wl.status, 0) << what << "\n" << wl.out;
      EXPECT_NE(wl.out.find("\nthe\t3\t1\n"), std::string::npos) << what << "\n" << wl.out;
      EXPECT_NE(wl.out.find("\nend\t1\t1\n"), std::string::npos) << what << "\n" << wl.out;
    }
  }
}

TEST_F(CorvaneFaults, PhrasesAcrossPieceBoundariesAreAllFound) {
  // 12 MB: the text is read and searched in several pieces.
  std::string text;
  constexpr long long kRepeats = 1'100'000;
  text.reserve(kRepeats * 11);
  for (long long i = 0; i < kRepeats; ++i) text += "alpha beta ";
  Write("ab.txt", text);
  struct Case {
    const char* words;
    long long hits;
  } cases[] = {{"alpha beta", kRepeats}, {"beta alpha", kRepeats - 1}};
  for (const auto& c : cases) {
    const TRun r = Run(std::string("concord ") + Quoted(c.words) + " ab.txt -q");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(HitsOf(r.out), c.hits) << c.words;
  }
}

TEST_F(CorvaneFaults, WordsToAvoidDropTheirHits) {
  Write("t.txt", "the then there the other\n");
  struct Case {
    const char* words;
    int status;
    long long hits;
  } cases[] = {
      {"th*", 0, 4},
      {"th*/~the", 0, 2},
      {"th*/~the/~then", 0, 1},
      {"~the", 2, -1},  // nothing to find
      {"", 2, -1},
      {" ", 2, -1},
  };
  for (const auto& c : cases) {
    const TRun r = Run(std::string("concord ") + Quoted(c.words) + " t.txt -q");
    EXPECT_EQ(r.status, c.status) << c.words << "\n" << r.out;
    if (c.hits >= 0) {
      EXPECT_EQ(HitsOf(r.out), c.hits) << c.words << "\n" << r.out;
    }
  }
  const TRun x = Run("concord 'th*' t.txt -q -x 'the/then'");
  EXPECT_EQ(HitsOf(x.out), 1) << x.out;
}

// ---------------------------------------------------------------------------
// Files that are not plain text

// Builds zip archives with Python's zipfile: script gets `d`, the folder.
void Python(const fs::path& dir, const std::string& script) {
  const std::string full = "import zipfile, struct, os\nd = " + Quoted(dir.string()) + "\n" + script;
  std::ofstream(dir / "make.py") << full;
  ASSERT_EQ(Sh("/usr/bin/python3 " + Quoted((dir / "make.py").string())).status, 0);
  fs::remove(dir / "make.py");
}

TEST_F(CorvaneFaults, ZipMembersAreEachReadOnce) {
  Python(dir_, R"(
with zipfile.ZipFile(os.path.join(d, 'dup.zip'), 'w') as z:
    z.writestr('A.txt', 'alpha one\n')
    z.writestr('a.txt', 'alpha two\n')
    z.writestr('dir\\file.txt', 'alpha three\n')
with zipfile.ZipFile(os.path.join(d, 'many.zip'), 'w') as z:
    for i in range(2000):
        z.writestr('m%04d.txt' % i, 'alpha %d\n' % i)
)");
  const TRun r = Run("concord alpha dup.zip --no-colour");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* w : {"alpha  one", "alpha  two", "alpha  three"})
    EXPECT_NE(r.out.find(w), std::string::npos) << w << "\n" << r.out;
  EXPECT_EQ(HitsOf(r.out), 3);
  const TRun many = Run("concord alpha many.zip -q");
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(HitsOf(many.out), 2000);
  const TRun wl = Run("wordlist many.zip --tsv --top 1", false);
  EXPECT_EQ(wl.out.substr(wl.out.find("\nword\t") + 1), "word\tfreq\ttexts\nalpha\t2000\t2000\n");
}

TEST_F(CorvaneFaults, OddArchivesAndDocumentsArePassedOverWithANote) {
  Python(dir_, R"(
with zipfile.ZipFile(os.path.join(d, 'inner.zip'), 'w') as z:
    z.writestr('x.txt', 'alpha inner\n')
with zipfile.ZipFile(os.path.join(d, 'nest.zip'), 'w') as z:
    z.write(os.path.join(d, 'inner.zip'), 'inner.zip')
    z.writestr('y.txt', 'alpha outer\n')
os.remove(os.path.join(d, 'inner.zip'))
with zipfile.ZipFile(os.path.join(d, 'bomb.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('big.txt', 'alpha ' * 400000)
# A 120-byte archive whose member claims 1 GiB.
p = os.path.join(d, 'liar.zip')
with zipfile.ZipFile(p, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('x.txt', 'alpha beta\n')
b = bytearray(open(p, 'rb').read())
struct.pack_into('<I', b, 22, 1 << 30)
struct.pack_into('<I', b, b.find(b'PK\x01\x02') + 24, 1 << 30)
open(p, 'wb').write(b)
body = '<w:p><w:r><w:t>alpha beta</w:t></w:r></w:p>' * (65 * 1024 * 1024 // 44 + 1)
# Its main part is named by the package's relationships, not document.xml.
with zipfile.ZipFile(os.path.join(d, 'big.docx'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types/>')
    z.writestr('_rels/.rels', '<Relationships><Relationship Id="r1" Type="http://schemas.openxmlformats.org/'
               'officeDocument/2006/relationships/officeDocument" Target="word/body.xml"/></Relationships>')
    z.writestr('word/body.xml', '<w:document><w:body>' + body + '</w:body></w:document>')
with zipfile.ZipFile(os.path.join(d, 'small.docx'), 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<Types/>')
    z.writestr('word/document.xml', '<w:document><w:body><w:p><w:r><w:t>alpha beta</w:t></w:r></w:p></w:body></w:document>')
)");
  Write("bin.dat", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24) + std::string(4000, '\x01'));
  struct Case {
    const char* args;
    int status;
    long long hits;
    const char* note;  // on standard error, or nullptr
  } cases[] = {
      {"concord alpha nest.zip -q", 3, 1, "nest.zip/inner.zip: a zip archive inside an archive"},
      {"concord alpha bomb.zip -q --member-limit 1", 3, 0, "bomb.zip/big.txt: expands to more than 1 MB"},
      {"concord alpha bomb.zip -q", 0, 400000, nullptr},
      {"concord alpha liar.zip -q", 3, 0, "liar.zip/x.txt: expands to more than 256 MB"},
      {"concord alpha liar.zip -q --member-limit 2048", 3, 0, "liar.zip/x.txt: "},
      {"concord alpha small.docx -q", 0, 1, nullptr},
      {"concord alpha bin.dat -q", 3, 0, "bin.dat: binary data, not text"},
  };
  for (const auto& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(HitsOf(r.out), c.hits) << c.args << "\n" << r.out;
    if (c.note)
      EXPECT_NE(r.out.find(std::string("corvane: ") + c.note), std::string::npos) << c.args << "\n" << r.out;
    else
      EXPECT_EQ(r.out.find("corvane: "), std::string::npos) << c.args << "\n" << r.out;
  }
  // A document part over 64 MB is read whole, or reported as too large:
  // never 0 hits with success.
  const TRun docx = Run("concord alpha big.docx -q");
  if (docx.status == 0) {
    EXPECT_EQ(HitsOf(docx.out), 65 * 1024 * 1024 / 44 + 1) << docx.out;
  } else {
    EXPECT_EQ(docx.status, 3) << docx.out;
    EXPECT_NE(docx.out.find("corvane: big.docx: its document part is larger than 64 MB"), std::string::npos)
        << docx.out;
  }
  // Memory follows the data that arrives, not what a header claims.
  long peak = 0;
  ShPeak("sh -c " + Quoted("cd " + Quoted(dir_.string()) + " && exec env ASAN_OPTIONS=quarantine_size_mb=8 " +
                           Corvane() + " concord alpha liar.zip -q --member-limit 2048"),
         peak);
  EXPECT_LT(peak, 200) << "MB for a 120-byte archive";
}

TEST_F(CorvaneFaults, DevicesAndFifosNeitherHangNorGrow) {
  ASSERT_EQ(::mkfifo(P("fifo").c_str(), 0644), 0);
  Write("a.txt", "the cat\n");
  struct Case {
    const char* args;
    const char* note;
  } cases[] = {
      {"concord the /dev/zero -q", "/dev/zero: not a regular file"},
      {"wordlist /dev/urandom", "/dev/urandom: not a regular file"},
      {"concord the fifo -q", "fifo: not a regular file"},
      {"wordlist fifo a.txt --tsv", "fifo: not a regular file"},
  };
  for (const auto& c : cases) {
    const TRun r = Sh("cd " + Quoted(dir_.string()) + " && timeout 60 " + Corvane() + " " + c.args + " 2>&1");
    EXPECT_EQ(r.status, 3) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.note), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_NE(Run("wordlist fifo a.txt --tsv").out.find("cat\t1\t1"), std::string::npos);
}

// ---------------------------------------------------------------------------
// One bad input does not end the run

TEST_F(CorvaneFaults, BadInputsAreReportedAndTheRestIsRead) {
  fs::create_directories(P("c/sub"));
  Write("c/a.txt", "the cat the dog\n");
  Write("c/b.zip", std::string("PK\x03\x04", 4) + std::string(300, '\x55'));
  Write("c/sub/deep.txt", "the end\n");
  fs::create_symlink("a.txt", P("c/link.txt"));
  // A folder nested deeper than 64.
  std::string deep = "c";
  for (int i = 0; i < 70; ++i) deep += "/d";
  fs::create_directories(P(deep));
  Write(deep + "/bottom.txt", "the bottom\n");
  // A results file and binary data met in a folder.
  ASSERT_EQ(Run("concord the c/a.txt -q -o res.cvc").status, 0);
  fs::copy_file(P("res.cvc"), P("c/res.cvc"));
  struct Case {
    const char* args;
    int status;
    long long hits;
    std::vector<const char*> notes;
  } cases[] = {
      // The mask is applied before an archive is opened.
      {"concord the c -m '*.txt' -q", 0, 6, {}},
      {"concord the c -q", 3, 6, {"c/b.zip: a damaged zip archive", "c/res.cvc: a corvane results file, not text"}},
      {"concord the c --no-subfolders -q", 3, 4, {"c/b.zip"}},
      {"concord the c/a.txt missing.txt -q", 3, 2, {"missing.txt: no such file or folder"}},
  };
  for (const auto& c : cases) {
    const TRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_EQ(HitsOf(r.out), c.hits) << c.args << "\n" << r.out;
    for (const char* n : c.notes) EXPECT_NE(r.out.find(n), std::string::npos) << c.args << ": " << n << "\n" << r.out;
  }
  // The word list agrees, and counts no letters of the results file.
  const TRun wl = Run("wordlist c --tsv --top 0", false);
  EXPECT_EQ(wl.status, 3);
  EXPECT_NE(wl.out.find("the\t6\t4\n"), std::string::npos) << wl.out;
  EXPECT_EQ(Run("concord the nowhere -q").status, 1);
  // A results file of the wrong kind is refused, not read as text.
  ASSERT_EQ(Run("wordlist c/a.txt -o wl.cvw").status, 0);
  const TRun kw = Run("keywords res.cvc wl.cvw");
  EXPECT_EQ(kw.status, 1) << kw.out;
  EXPECT_NE(kw.out.find("a concordance results file, not a word list results file"), std::string::npos) << kw.out;
}

TEST_F(CorvaneFaults, UnreadableFilesAndFoldersAreReportedAndPassedOver) {
  // Root reads everything: as root, the run is made as nobody.
  std::string as_user;
  if (::geteuid() == 0) {
    if (Sh("command -v setpriv >/dev/null").status != 0) GTEST_SKIP() << "root reads everything, and no setpriv";
    as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  fs::create_directories(P("c/locked"));
  Write("c/a.txt", "the cat\n");
  Write("c/secret.txt", "the secret\n");
  Write("c/locked/b.txt", "the hidden\n");
  ::chmod(dir_.c_str(), 0755);
  ::chmod(P("c").c_str(), 0755);
  ::chmod(P("c/a.txt").c_str(), 0644);
  ::chmod(P("c/secret.txt").c_str(), 0);
  ::chmod(P("c/locked").c_str(), 0);
  const TRun r = Sh("cd " + Quoted(dir_.string()) + " && env HOME=" + Quoted(dir_.string()) + " " + as_user +
                    Corvane() + " concord the c -q 2>&1");
  ::chmod(P("c/locked").c_str(), 0755);
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_EQ(HitsOf(r.out), 1) << r.out;
  EXPECT_NE(r.out.find("c/secret.txt: cannot be read"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("c/locked: a folder that cannot be read"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------
// Memory per hit

TEST_F(CorvaneFaults, MemoryPerHitIsBoundedByTheWidth) {
  std::string long_token = "x " + std::string(80000, 'a') + " y\n";
  for (std::size_t i = 3; i < 80002; i += 2) long_token[i] = 'b';
  Write("ab.txt", long_token);
  // The commands name their files relative to the test's folder.
  struct TInFolder {
    fs::path old = fs::current_path();
    explicit TInFolder(const fs::path& d) { fs::current_path(d); }
    ~TInFolder() { fs::current_path(old); }
  } in_folder(dir_);
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "alpha beta ";
  Write("many.txt", many);
  struct Case {
    const char* args;
    long long hits;
  } cases[] = {
      {"concord '*ab*' ab.txt", 40000},
      {"concord '*ab*' ab.txt -w 1000", 40000},
      {"concord alpha many.txt", 100000},
      {"concord 'a*' many.txt -w 1000", 100000},
  };
  for (const auto& c : cases) {
    const TRun r = Run(std::string(c.args) + " -q", false);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(HitsOf(r.out), c.hits) << c.args << "\n" << r.out.substr(0, 300);
    long peak = 0;
    const TRun full = ShPeak("env ASAN_OPTIONS=quarantine_size_mb=8 " + Corvane() + " " + c.args + " -o " +
                             P("out.cvc") + " --no-colour",
                             peak);
    EXPECT_EQ(full.status, 0) << c.args;
    EXPECT_GT(peak, 0) << c.args;
    EXPECT_LT(peak, 250) << c.args;
  }
  // Loading the last of them (100,000 hits 1,000 characters wide, some
  // 400 MB) reads it through a window; it is never held whole.
  {
    long peak = 0;
    const TRun load = ShPeak("env ASAN_OPTIONS=quarantine_size_mb=8 " + Corvane() + " concord --load " +
                             P("out.cvc") + " --no-colour",
                             peak);
    EXPECT_EQ(load.status, 0);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 200);
  }
  // Counting 2 million hits in one 22 MB text keeps no hit texts, whatever
  // the width: memory stays that of reading the text.
  {
    std::string big;
    big.reserve(22000000);
    for (int i = 0; i < 2000000; ++i) big += "alpha beta ";
    Write("big.txt", big);
  }
  for (const char* args : {"concord alpha big.txt -q", "concord 'a*' big.txt -q -w 1000"}) {
    long peak = 0;
    const TRun r = ShPeak("env ASAN_OPTIONS=quarantine_size_mb=8 " + Corvane() + " " + args, peak);
    EXPECT_EQ(r.status, 0) << args;
    EXPECT_GT(peak, 0) << args;
    EXPECT_LT(peak, 200) << args;
  }
  // A hit shows at most the width of the word it is in.
  const TRun one = Run("concord '*ab*' ab.txt -w 30 --max 1 --no-colour", false);
  for (const auto& line : Lines(one.out)) EXPECT_LT(line.size(), 200u) << line.substr(0, 200);
}

// A text of 256 MB without a line break is read in pieces: memory stays
// that of a piece, far below the 512 MB of the text held as UTF-16.  (1 GB
// would make the point better, but takes minutes under the sanitizers.)
TEST_F(CorvaneFaults, ALongTextWithoutALineBreakIsReadInPieces) {
  constexpr long long kBytes = 256LL << 20;
  ASSERT_EQ(Sh("yes 'word ' | tr -d '\\n' | head -c " + std::to_string(kBytes) + " > " + Quoted(P("line.txt"))).status,
            0);
  ASSERT_EQ(static_cast<long long>(fs::file_size(P("line.txt"))), kBytes);
  // "word " repeated, the last cut to "w".
  const std::string words = std::to_string(kBytes / 5);
  struct Case {
    const char* args;
    std::string expect;  // in the output
  } cases[] = {
      {"concord word line.txt -q", "\n" + words + " hits in 1 file\n"},
      {"wordlist line.txt --tsv --top 0", "\nword\t" + words + "\t1\n"},
  };
  // Each run once, its memory measured and its output kept.
  for (const auto& c : cases) {
    long peak = 0;
    const TRun r = ShPeak("sh -c " + Quoted("cd " + Quoted(dir_.string()) +
                                           " && exec env ASAN_OPTIONS=quarantine_size_mb=8 " + Corvane() + " " +
                                           c.args + " >out.txt"),
                          peak);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_NE(Read("out.txt").find(c.expect), std::string::npos) << c.args << "\n" << Read("out.txt").substr(0, 400);
    EXPECT_GT(peak, 0) << c.args;
    EXPECT_LT(peak, 300) << c.args << ": MB";
  }
  fs::remove(P("line.txt"));
}

// ---------------------------------------------------------------------------
// The terminal and the arguments

TEST_F(CorvaneFaults, ControlCharactersNeverReachTheTerminal) {
  const std::string name = "x\x1b]0;pwned\x07.txt";
  Write(name, "the esc\n");
  ASSERT_EQ(Run("concord the " + Quoted(name) + " -o esc.cvc --no-colour").status, 0);
  for (const std::string& args :
       {"concord the " + Quoted(name) + " --no-colour", std::string("concord --load esc.cvc --no-colour"),
        "concord " + Quoted("the\x1b[2J") + " " + Quoted(name) + " --no-colour",
        "wordlist " + Quoted(name), "concord the " + Quoted("missing\x1b[2J.txt"),
        // Error messages that name what was typed.
        Quoted("con\x1b[2Jcord"), "settings " + Quoted("l\x1b[2Jist"),
        "concord the . --lemmas " + Quoted("no\x1b[2J.txt"), "wordlist . --stop " + Quoted("no\x1b]0;x\x07.txt")}) {
    const TRun r = Run(args);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << args << "\n" << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << args << "\n" << r.out;
  }
  EXPECT_NE(Run("concord --load esc.cvc --no-colour").out.find("x\\x1B]0;pwned\\x07.txt"), std::string::npos);
}

// Linux names may hold any byte but '/' and NUL: each such file is read,
// and its name is shown escaped, one output line a hit.
TEST_F(CorvaneFaults, OddFileNamesAreReadAndShownEscaped) {
  fs::create_directory(P("c"));
  struct Case {
    std::string name;
    const char* shown;  // on the terminal
    int hits;
  } cases[] = {
      {"a\nb.txt", "a\\x0Ab.txt", 1},
      {"c\td.txt", "c\\x09d.txt", 2},
      {"\xFF\xFE.txt", "\\xFF\\xFE.txt", 3},
      {"caf\xC3\xA9\xE2\x82.txt", "caf\xC3\xA9\\xE2\\x82.txt", 4},  // a cut sequence after a good one
  };
  int total = 0;
  for (const auto& c : cases) {
    std::string text = "x";
    for (int i = 0; i < c.hits; ++i) text += " the";
    Write("c/" + c.name, text + "\n");
    total += c.hits;
  }
  const TRun term = Run("concord the c --no-colour");
  EXPECT_EQ(term.status, 0) << term.out;
  EXPECT_EQ(HitsOf(term.out), total) << term.out;
  for (const auto& c : cases) {
    const std::string shown = c.shown;
    int lines = 0;
    for (const auto& line : Lines(term.out))
      lines += line.size() >= shown.size() && line.compare(line.size() - shown.size(), shown.size(), shown) == 0;
    EXPECT_EQ(lines, c.hits) << shown << "\n" << term.out;
  }
  // Nothing else but "é" outside printable ASCII.
  std::string rest = term.out;
  for (std::size_t at; (at = rest.find("\xC3\xA9")) != std::string::npos;) rest.erase(at, 2);
  for (char ch : rest) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7F)) << "raw byte " << int(b) << "\n" << term.out;
  }
  // The TSV: a heading, the column names, then one row of 7 columns a hit.
  const TRun tsv = Run("concord the c --format tsv", false);
  EXPECT_EQ(tsv.status, 0);
  const auto rows = Lines(tsv.out);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 + total)) << tsv.out;
  for (const auto& row : rows)
    if (row[0] != '#') {
      EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 6) << row;
    }
  const TRun wl = Run("wordlist c --tsv", false);
  EXPECT_NE(wl.out.find("\nthe\t" + std::to_string(total) + "\t4\n"), std::string::npos) << wl.out;
}

TEST_F(CorvaneFaults, NegativeSettingValuesAreValues) {
  const TRun set = Run("settings set IgnoreTagsSpan -5");
  EXPECT_EQ(set.status, 0) << set.out;
  EXPECT_EQ(set.out, "IgnoreTagsSpan = -5\n");
  EXPECT_EQ(Run("settings set IgnoreTagsSpan -70000").status, 2);
}

}  // namespace
}  // namespace corvane_test
