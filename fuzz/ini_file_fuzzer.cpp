// Any bytes as an ini file read from disk (UTF-16 or UTF-8 by byte-order
// mark, else the ANSI code page) by the suite's ini class; every value is
// read in each of its forms.  What was loaded must be a fixed point: the
// lines it gives load again to the same lines, and a file written by
// UpdateFile (header, backup and all) reads back to the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/ini_file_base.h"
#include "fuzz/scratch_file.h"
#include "platform/classes.h"
#include "platform/utf.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

cv::string Lines(const cv::TMemIniFile& ini) {
  cv::TStringList l;
  ini.GetStrings(l);
  return l.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string* written = fuzz::WrittenScratchFile("settings.ini", data, size);
  if (!written) return 0;
  const cv::string name = cv::Utf8ToUtf16(*written);

  cv::TMyMemIniFile ini(name);
  cv::TStringList sections;
  ini.ReadSections(sections);
  for (cv::Integer i = 0; i < sections.Count() && i < 64; ++i) {
    const cv::string& s = sections[i];
    Check(ini.SectionExists(s));
    cv::TStringList keys, values, multi;
    ini.ReadSection(s, keys);
    ini.ReadSectionValues(s, values);
    ini.ReadMultiString(s, multi);
    for (cv::Integer k = 0; k < keys.Count() && k < 64; ++k) {
      Check(ini.ValueExists(s, keys[k]));
      ini.ReadString(s, keys[k], u"");
      ini.ReadInteger(s, keys[k], -1);
      ini.ReadFloat(s, keys[k], 0.5);
      ini.ReadBool(s, keys[k], true);
      ini.ReadColor(s, keys[k], 0);
    }
  }

  const cv::string lines = Lines(ini);
  cv::TStringList image;
  image.SetText(lines);
  cv::TMyMemIniFile again(u"");
  again.SetStrings(image);
  Check(Lines(again) == lines);

  try {
    ini.UpdateFile();
  } catch (const cv::EStreamError&) {
    return 0;
  }
  cv::TMyMemIniFile reread(name);
  Check(Lines(reread) == lines);
  return 0;
}
