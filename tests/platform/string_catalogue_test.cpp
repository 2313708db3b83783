/*
 * Tests the message catalogue that maps source strings to UTF-16 translations read from .mo
 * images. BuildMo writes such images in memory. Each test loads one with LoadCatalogueFromBytes or
 * LoadCatalogue and then looks strings up with CatalogueText, which gives back the source text
 * when there is no usable entry. The fixture resets the catalogue before and after every test, so
 * no test sees another's translations. CatalogueGeneration is read around loads and resets: a
 * successful load and a reset change it, while a rejected image leaves both it and the loaded
 * entries as they were.
 */
#include "platform/string_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/coding.h"

namespace cv {
namespace {

// Builds a .mo image from (msgid, translation) pairs, in either byte order,
// the way msgfmt lays it out: header, the two tables, then the strings.
std::string BuildMo(std::vector<std::pair<std::string, std::string>> entries, bool big_endian = false,
                    std::uint32_t revision = 0) {
  // Writes v most significant byte first (shifts 24, 16, 8, 0) when big_endian is set, and
  // otherwise through PutFixed32, so one builder yields both byte orders for the same entries.
  auto put32 = [big_endian](std::string& out, std::uint32_t v) {
    if (big_endian) {
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
    } else {
      PutFixed32(out, v);
    }
  };
  const auto n = static_cast<std::uint32_t>(entries.size());
  // The header is seven 4-byte words, so the original-string table starts at 28. Each table entry
  // is a length and an offset, 8 bytes. With n = 3 the translation table starts at 52 and the
  // strings at 76.
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t at = translations + 8 * n;
  std::string head, table_o, table_t, strings;
  // Offsets are absolute: at plus what is already in the string area. Each string gets a NUL that
  // its recorded length leaves out, and every msgid is written before any translation.
  for (const auto& [id, tr] : entries) {
    put32(table_o, static_cast<std::uint32_t>(id.size()));
    put32(table_o, at + static_cast<std::uint32_t>(strings.size()));
    strings += id;
    strings.push_back('\0');
  }
  for (const auto& [id, tr] : entries) {
    put32(table_t, static_cast<std::uint32_t>(tr.size()));
    put32(table_t, at + static_cast<std::uint32_t>(strings.size()));
    strings += tr;
    strings.push_back('\0');
  }
  // Magic, revision, count, the two table offsets, then a zero hash-table size and offset, so the
  // image carries no hash table and lookups cannot depend on one.
  put32(head, 0x950412de);
  put32(head, revision);
  put32(head, n);
  put32(head, originals);
  put32(head, translations);
  put32(head, 0);
  put32(head, 0);
  return head + table_o + table_t + strings;
}

// The header entry sits under the empty msgid and declares the charset; the damaged-image test
// shows that any other charset makes the whole load fail.
const std::string kHeader = "Content-Type: text/plain; charset=UTF-8\n";

class CatalogueTest : public ::testing::Test {
 protected:
  // The catalogue is shared by every caller of CatalogueText, so resetting on both sides keeps a
  // load in one test from changing lookups in the next.
  void SetUp() override { ResetCatalogue(); }
  void TearDown() override { ResetCatalogue(); }
};

// With nothing loaded, a lookup converts its own UTF-8 argument to UTF-16, the empty string
// included, and the size is 0.
TEST_F(CatalogueTest, BuiltInEnglishIsTheSourceText) {
  EXPECT_EQ(CatalogueText(CV_N_("Word list")), u"Word list");
  EXPECT_EQ(CatalogueText("caf\xc3\xa9"), u"caf\u00e9");
  EXPECT_EQ(CatalogueText(""), u"");
  EXPECT_EQ(CatalogueSize(), 0u);
}

// The same entries are checked in each byte order. The size is 3 of the 4 entries because the
// header under the empty msgid is not counted. The last translation holds multi-byte UTF-8 that
// must come out with a surrogate pair for the character outside the basic plane.
TEST_F(CatalogueTest, LoadsTranslationsInBothByteOrdersAndResets) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    const std::string mo = BuildMo({{"", kHeader},
                                    {"Notes", "Notas"},
                                    {"Word list", "Lista de palavras"},
                                    {"source text", "texto-fonte \xe2\x80\x94 \xf0\x9f\x98\x80"}},
                                   big);
    const std::uint32_t before = CatalogueGeneration();
    ASSERT_TRUE(LoadCatalogueFromBytes(mo));
    EXPECT_NE(CatalogueGeneration(), before);
    EXPECT_EQ(CatalogueSize(), 3u);
    EXPECT_EQ(CatalogueText("Word list"), u"Lista de palavras");
    EXPECT_EQ(CatalogueText("source text"), u"texto-fonte \u2014 \U0001F600");
    EXPECT_EQ(CatalogueText("Sort"), u"Sort");
    const std::uint32_t loaded = CatalogueGeneration();
    // Reset moves the generation on as well, so a cache keyed on it notices the return to the
    // source texts.
    ResetCatalogue();
    EXPECT_NE(CatalogueGeneration(), loaded);
    EXPECT_EQ(CatalogueText("Word list"), u"Word list");
  }
}

// The image still loads, but entries whose translation is empty or whose format items disagree
// with the msgid are left out, and those lookups fall back to the source. An indexed reordering
// that uses the same arguments is kept.
TEST_F(CatalogueTest, LeavesOutEmptyAndMismatchedTranslations) {
  ASSERT_TRUE(LoadCatalogueFromBytes(BuildMo({{"", kHeader},
                                              {"%d/%d", "%d de %d"},
                                              {"~ %ds to go", "~ %s to go"},     // wrong kind
                                              {"%s = %s", "%s"},                  // an argument lost
                                              {"value of column %s", ""},         // untranslated
                                              {"%s found in %s", "%1:s em %0:s"}  // reordered
                                             })));
  EXPECT_EQ(CatalogueText("%d/%d"), u"%d de %d");
  EXPECT_EQ(CatalogueText("~ %ds to go"), u"~ %ds to go");
  EXPECT_EQ(CatalogueText("%s = %s"), u"%s = %s");
  EXPECT_EQ(CatalogueText("value of column %s"), u"value of column %s");
  EXPECT_EQ(CatalogueText("%s found in %s"), u"%1:s em %0:s");
}

// Flags, width and precision do not matter, and %d agrees with %x. Each star counts as an
// argument, indexed items must use each argument exactly once with one kind, a trailing lone %
// agrees only with another, and %p does not match %s.
TEST(CatalogueFormatItems, AgreeOnArgumentsAndKinds) {
  const struct {
    const char* a;
    const char* b;
    bool agree;
  } cases[] = {
      {"plain", "simples", true},
      {"100%%", "100 %%", true},
      {"%d", "%5d", true},
      {"%d", "%x", true},
      {"%d", "%s", false},
      {"%s and %s", "%1:s e %0:s", true},
      {"%s and %s", "%0:s e %0:s", false},
      {"%*d", "%d", false},
      {"%*d", "%*.2d", true},
      {"%*d", "%*.*d", false},
      {"%.*f", "%*g", true},
      {"%-10s", "%s", true},
      {"%g", "%n", true},
      {"%p", "%s", false},
      {"File %", "Fichier %", true},
      {"File %", "Fichier", false},
      {"%s", "%s%s", false},
      {"%0:s %0:d", "%0:d", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatItemsAgree(c.a, c.b), c.agree) << c.a << " | " << c.b;
}

// Explicit lengths keep the embedded NUL: 7 + 1 + 8 = 16 bytes for the msgid and 11 + 1 + 12 = 24
// for the forms. A lookup by the singular returns the first form. The context entry joins context
// and msgid with byte 4, so only that joined key finds it.
TEST_F(CatalogueTest, PluralAndContextEntries) {
  ASSERT_TRUE(LoadCatalogueFromBytes(BuildMo({{"", kHeader},
                                              {std::string("%d file\0%d files", 16),
                                               std::string("%d ficheiro\0%d ficheiros", 24)},
                                              {"menu\x04Sort", "Ordenar"}})));
  EXPECT_EQ(CatalogueText("%d file"), u"%d ficheiro");
  EXPECT_EQ(CatalogueText("Sort"), u"Sort");
  EXPECT_EQ(CatalogueText("menu\x04Sort"), u"Ordenar");
}

// Each bad image must fail and leave the earlier load untouched: same generation, Notes still
// translated, Word list not. No part of a failed image survives.
TEST_F(CatalogueTest, DamagedImagesLeaveTheCatalogueAlone) {
  ASSERT_TRUE(LoadCatalogueFromBytes(BuildMo({{"", kHeader}, {"Notes", "Notas"}})));
  const std::uint32_t generation = CatalogueGeneration();

  const std::string good = BuildMo({{"", kHeader}, {"Word list", "Lista"}});
  std::vector<std::pair<const char*, std::string>> bad;
  bad.emplace_back("empty", "");
  // 20 bytes is shorter than the 28-byte header.
  bad.emplace_back("short header", good.substr(0, 20));
  std::string magic = good;
  magic[0] = 'X';
  bad.emplace_back("magic", magic);
  // The revision's high 16 bits carry a major number of 2.
  bad.emplace_back("major revision 2", BuildMo({{"Word list", "Lista"}}, false, 0x20000));
  // Every cut of the file loses a string's NUL or a table entry.
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    bad.emplace_back("truncated", good.substr(0, good.size() - cut));
  }
  std::string count = good;
  // Byte 8 is the entry count; 0x7fffffff entries of 8 bytes cannot fit in the file.
  EncodeFixed32(reinterpret_cast<std::uint8_t*>(count.data() + 8), 0x7fffffff);
  bad.emplace_back("count beyond the file", count);
  std::string wrap = good;
  // Byte 12 is the original table's offset; adding the table's size to it wraps 32-bit arithmetic
  // below the file size, and the load must still fail.
  EncodeFixed32(reinterpret_cast<std::uint8_t*>(wrap.data() + 12), 0xfffffff8);
  bad.emplace_back("table offset wraps", wrap);
  std::string length = good;
  // 28 + 8 is the length word of the second original entry, the one after the header's; 28 + 12
  // below is its offset word.
  EncodeFixed32(reinterpret_cast<std::uint8_t*>(length.data() + 28 + 8), 0xffffffff);
  bad.emplace_back("string length", length);
  std::string offset = good;
  EncodeFixed32(reinterpret_cast<std::uint8_t*>(offset.data() + 28 + 12), 0xfffffffe);
  bad.emplace_back("string offset", offset);
  std::string nul = good;
  // The last byte is the final translation's NUL; without it that string runs to the end of the
  // file.
  nul[nul.size() - 1] = 'x';
  bad.emplace_back("no NUL after the last string", nul);
  // Unlike a bad format item, which drops only its entry, a translation that is not valid UTF-8
  // fails the whole load.
  bad.emplace_back("ill-formed UTF-8", BuildMo({{"", kHeader}, {"Word list", "Lista \xc3"}}));
  bad.emplace_back("surrogate in UTF-8", BuildMo({{"", kHeader}, {"Word list", "\xed\xa0\x80"}}));
  bad.emplace_back("Latin-1 charset",
                   BuildMo({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Word list", "Lista"}}));

  for (const auto& [what, bytes] : bad) {
    EXPECT_FALSE(LoadCatalogueFromBytes(bytes)) << what;
    EXPECT_EQ(CatalogueGeneration(), generation) << what;
    EXPECT_EQ(CatalogueText("Notes"), u"Notas") << what;
    EXPECT_EQ(CatalogueText("Word list"), u"Word list") << what;
  }
  // A missing file is a failed load and keeps the loaded entries.
  EXPECT_FALSE(LoadCatalogue("/nonexistent/corvane.mo"));
  EXPECT_EQ(CatalogueText("Notes"), u"Notas");
}

// pt.mo is made by msgfmt from pt.po (fixtures/catalogue/make_catalogue_fixture.sh).
TEST_F(CatalogueTest, ReadsWhatMsgfmtWrites) {
  // The fixture is found through CV_SOURCE_DIR; the test fails rather than skips when it is unset.
  const char* src = std::getenv("CV_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  ASSERT_TRUE(LoadCatalogue(std::string(src) + "/tests/platform/fixtures/catalogue/pt.mo"));
  EXPECT_EQ(CatalogueText("Word list"), u"Lista de palavras");
  EXPECT_EQ(CatalogueText("Concordance list"), u"Lista de concord\u00e2ncia");
  EXPECT_EQ(CatalogueText("~ %ds to go"), u"~ faltam %ds");
  EXPECT_EQ(CatalogueText("%d file"), u"%d ficheiro");
  EXPECT_EQ(CatalogueText("Key word list"), u"Key word list");  // untranslated in pt.po
  EXPECT_EQ(CatalogueText("Sort"), u"Sort");                    // translated only in a context
  EXPECT_EQ(CatalogueText("menu\x04Sort"), u"Ordenar (menu)");
  EXPECT_EQ(CatalogueSize(), 5u);
}

}  // namespace
}  // namespace cv
