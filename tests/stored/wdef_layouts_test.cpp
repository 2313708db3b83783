// The stored records and sets against the layouts and images that Free
// Pascal makes of the same declarations (fixtures/stored_layouts.pas, run by
// fixtures/make_stored_layouts.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "stored/wdef_lists.h"
#include "stored/wdef_strings.h"
#include "stored/wdef_vocabulary.h"

namespace cv {
namespace {

// Reads a fixture whole, as raw bytes, from tests/stored/fixtures under the directory named by
// CV_SOURCE_DIR. An unset variable gives an empty string. A file that cannot be opened also gives
// one, since the iterator then reads nothing. The tests rely on that empty result failing their
// first check.
std::string Fixture(const std::string& name) {
  const char* src = std::getenv("CV_SOURCE_DIR");
  if (!src) return {};
  std::ifstream in(std::string(src) + "/tests/stored/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoredLayouts, SizesAndOffsetsAgreeWithPascal) {
  const std::string text = Fixture("stored_layouts.txt");
  ASSERT_FALSE(text.empty());
  std::ostringstream ours;
  // The text built here must match the fixture byte for byte, labels, spaces, "@" signs and
  // newlines included. A label changed here must therefore change in the Pascal program's output
  // too. The last line is labelled TCorvaneListSet but measures TCorvaneListSet6.
  ours << "TExtraFontRecOld " << sizeof(TExtraFontRecOld) << " spare_typefaces@"
       << offsetof(TExtraFontRecOld, spare_typefaces) << "\n"
       << "TExtraFontRec " << sizeof(TExtraFontRec) << " applies_to@" << offsetof(TExtraFontRec, applies_to)
       << " spare_determined@" << offsetof(TExtraFontRec, spare_determined) << " spareInts@"
       << offsetof(TExtraFontRec, spareInts) << "\n"
       << "TSelectTextFile_RecW " << sizeof(TSelectTextFile_RecW) << " length_of_seek@"
       << offsetof(TSelectTextFile_RecW, length_of_seek) << " contains_wildcard@"
       << offsetof(TSelectTextFile_RecW, contains_wildcard) << "\n"
       << "TSelectTextFile_RecA " << sizeof(TSelectTextFile_RecA) << " length_of_seek@"
       << offsetof(TSelectTextFile_RecA, length_of_seek) << " contains_wildcard@"
       << offsetof(TSelectTextFile_RecA, contains_wildcard) << "\n"
       << "TCorvaneListSet " << sizeof(TCorvaneListSet6) << " TMenuCommandSet " << sizeof(TMenuCommandSet) << "\n";
  EXPECT_EQ(ours.str(), text);
}

TEST(StoredLayouts, PascalImagesReadAndWriteBack) {
  const std::string font = Fixture("extra_font.bin");
  TExtraFontRec e;
  // Decoding the Pascal image must give the values the Pascal program stored. A missing fixture or
  // a refused image stops the test here, before any field is compared.
  ASSERT_TRUE(DecodeExtraFontRec(font, e));
  EXPECT_EQ(e.basics.switch_on_at_char, 12);
  EXPECT_EQ(e.basics.switch_off_at_char, -1);
  EXPECT_EQ(e.basics.colour_rec[tct_background], -5);
  EXPECT_EQ(e.basics.spare_typefaces, TypefaceBit(tf_bold) | TypefaceBit(tf_strikeout));
  EXPECT_TRUE(e.spare_Colour_word_ends_only);
  EXPECT_EQ(e.applies_to, efc_sort2);
  EXPECT_EQ(e.default_typeface, TypefaceBit(tf_italics));
  EXPECT_EQ(e.highlight_typeface, TypefaceBit(tf_underline) | TypefaceBit(tf_strikeout));
  EXPECT_EQ(e.spareInts[8], 77);
  std::string back;
  // PutExtraFontRec appends to back, so back starts empty. The written bytes must equal Pascal's
  // image, padding included.
  PutExtraFontRec(back, e);
  EXPECT_EQ(back, font);

  const std::string old = Fixture("extra_font_old.bin");
  TExtraFontRec o;
  // The old form decodes into a full TExtraFontRec, but only its basics are written back, and that
  // alone must rebuild the 28-byte old image.
  ASSERT_TRUE(DecodeExtraFontRecOld(old, o));
  std::string old_back;
  PutExtraFontRecOld(old_back, o.basics);
  EXPECT_EQ(old_back, old);

  // The parser's record for "<text*>", with its combination kind set to incluir_or, must encode to
  // the image Pascal made of the same record.
  TSelectTextFile_RecW w = StringToTSelectTextFile_RecW(u"<text*>");
  w.ato_necessario = incluir_or;
  EXPECT_EQ(EncodeSelectTextFileRecW(w), Fixture("select_w.bin"));
  const std::string a_image = Fixture("select_a.bin");
  TSelectTextFile_RecA a;
  ASSERT_TRUE(DecodeSelectTextFileRecA(a_image, a));
  EXPECT_EQ(std::string(a.seekStart), "<p>");
  EXPECT_EQ(a.ato_necessario, excluir_or);
  EXPECT_EQ(EncodeSelectTextFileRecA(a), a_image);

  const std::string saveable = Fixture("saveable_set.bin");
  // The constant sets are compared through their raw bytes, so each element's bit position and the
  // set's byte length must agree with Pascal's.
  EXPECT_EQ(std::string(SaveableListTypes.bytes.begin(), SaveableListTypes.bytes.end()), saveable);
  const std::string checkable = Fixture("checkable_set.bin");
  EXPECT_EQ(std::string(CheckableMenuItems.bytes.begin(), CheckableMenuItems.bytes.end()), checkable);
}

}  // namespace
}  // namespace cv
