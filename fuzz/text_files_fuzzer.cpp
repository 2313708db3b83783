// Text files whose encoding the runtime finds for itself: any bytes through
// the string list's reader (by byte-order mark, else the ANSI code page, and
// with each encoding forced), the reader of files another program may hold
// open, the whole-file text, the content-type tests on the file (streamed)
// and on the bytes (in memory), and the rewrite of an 8-bit file as UTF-16.
// Promises checked: no line holds a line break; UTF-16 text written back in
// the encoding it was found in reads back the same; the streamed content
// tests agree with the in-memory ones; a file rewritten as UTF-16 is UTF-16
// and a second rewrite leaves it as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/file_ops.h"
#include "files/file_utils.h"
#include "fuzz/scratch_file.h"
#include "platform/classes.h"
#include "platform/utf.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckLines(const cv::TStringList& l) {
  for (cv::Integer i = 0; i < l.Count(); ++i)
    Check(l[i].find_first_of(u"\r\n") == cv::string::npos);
}

bool SameLines(const cv::TStringList& a, const cv::TStringList& b) {
  if (a.Count() != b.Count()) return false;
  for (cv::Integer i = 0; i < a.Count(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

constexpr cv::TTextEncoding kForced[] = {cv::TTextEncoding::teUTF16LE, cv::TTextEncoding::teUTF16BE,
                                         cv::TTextEncoding::teUTF8, cv::TTextEncoding::teUTF8NoBOM,
                                         cv::TTextEncoding::teAnsi};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1 << 16)) return 0;
  const std::uint8_t pick = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  cv::TStringList found;
  {
    cv::TBytesStream in(bytes);
    found.LoadFromStream(in);
  }
  CheckLines(found);
  const cv::TTextEncoding enc = found.Encoding();
  Check(enc == cv::TTextEncoding::teUTF16LE || enc == cv::TTextEncoding::teUTF16BE ||
        enc == cv::TTextEncoding::teUTF8 || enc == cv::TTextEncoding::teAnsi);
  if (enc == cv::TTextEncoding::teUTF16LE || enc == cv::TTextEncoding::teUTF16BE) {
    cv::TMemoryStream out;
    found.SaveToStream(out, enc);
    out.SetPosition(0);
    cv::TStringList back;
    back.LoadFromStream(out);
    Check(back.Encoding() == enc && SameLines(back, found));
  }
  {
    cv::TBytesStream in(bytes);
    cv::TStringList forced;
    forced.LoadFromStream(in, kForced[pick % std::size(kForced)]);
    CheckLines(forced);
  }

  const std::string* written = fuzz::WrittenScratchFile("text.txt", bytes.data(), bytes.size());
  if (!written) return 0;
  const cv::string name = cv::Utf8ToUtf16(*written);
  cv::TPossiblyDodgyTextStringlist dodgy;
  dodgy.LoadFromFile(name);
  Check(dodgy.SignedUTF8 == (bytes.substr(0, 3) == "\xEF\xBB\xBF"));
  Check(SameLines(dodgy, found));
  Check(cv::TextFileContents(name) == found.Text());

  const auto n = static_cast<cv::Int64>(bytes.size());
  Check(cv::TextFileInUnicode(name) == (n > 0 && cv::StringIsInUnicode(bytes.data(), n)));
  Check(cv::FileContentsType(name, false) == (n < 4 ? 0 : cv::FileBufferType(bytes.data(), n, false)));
  Check(cv::FileContentsType(name, true) == (n < 4 ? 0 : cv::FileBufferType(bytes.data(), n, true)));

  if (pick & 0x80) {
    // Once converted the file is UTF-16, and converting again changes nothing.
    const cv::LCID locale = (pick & 0x40) ? 0x0419 : 0x0409;
    if (cv::ConvertATextFileAnsiToUTF16(name, locale)) {
      std::string once;
      Check(cv::ReadWholeFile(name, once));
      Check(once.substr(0, 2) == "\xFF\xFE" || once.substr(0, 2) == "\xFE\xFF" || cv::TextFileInUnicode(name));
      Check(cv::ConvertATextFileAnsiToUTF16(name, locale));
      std::string twice;
      Check(cv::ReadWholeFile(name, twice) && twice == once);
    }
  }
  return 0;
}
