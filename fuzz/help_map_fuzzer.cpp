// Any bytes as a help map file ("Topic_name = 1234" lines, UTF-8 or 8-bit):
// the first four bytes are the number asked for.  A topic found is the
// start of one of the file's lines, with no blank, control character or
// "=" in it; a file that exists is always read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/scratch_file.h"
#include "messages/help_file_includes.h"
#include "platform/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > (1 << 16)) return 0;
  std::int32_t number;
  std::memcpy(&number, data, 4);
  const std::string* written = fuzz::WrittenScratchFile("help.map", data + 4, size - 4);
  if (!written) return 0;
  const cv::string map = cv::Utf8ToUtf16(*written);
  for (const cv::Integer n : {static_cast<cv::Integer>(number), cv::Integer{0}, static_cast<cv::Integer>(number % 10000)}) {
    bool ok = false;
    const cv::string topic = cv::NameFromNumber(n, map, &ok);
    if (!ok) std::abort();
    for (char16_t c : topic)
      if (c <= u' ' || c == u'=') std::abort();
  }
  return 0;
}
