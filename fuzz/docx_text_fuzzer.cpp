// The DOCX text reader on arbitrary bytes.  The first byte chooses: 0 gives
// the rest to DocumentXmlText as a document part (cheap, and most of the
// parsing); anything else writes the rest to a scratch file and reads it as
// a DOCX file with DOCXMainPartSize and DOCXFileText, which may only refuse
// a damaged archive with EZipError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/scratch_file.h"
#include "lists/zip/zip_archive.h"
#include "platform/utf.h"
#include "text/studies/my_string_functions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 0) {
    cv::DocumentXmlText(rest);
    return 0;
  }
  const std::string* written = fuzz::WrittenScratchFile("text.docx", rest.data(), rest.size());
  if (!written) return 0;
  const cv::string name = cv::Utf8ToUtf16(*written);
  try {
    if (cv::DOCXMainPartSize(name) < -1) __builtin_trap();
  } catch (const cv::EZipError&) {
  }
  try {
    cv::DOCXFileText(name);
  } catch (const cv::EZipError&) {
  }
  return 0;
}
