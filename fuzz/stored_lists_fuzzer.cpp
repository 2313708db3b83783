// Reads arbitrary bytes as the stream forms of the small stored lists: the
// section starts (bare, or as a section file behind its results header), the
// extra fonts (the results-file version taken from the input), and the
// streamable string list.  What was read must write back and read again the
// same.  The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/classes.h"
#include "stored/wdef.h"
#include "stored/wdef_lists.h"

namespace {

std::string_view Bytes(cv::TMemoryStream& m) { return m.Bytes(); }

void Sections(cv::TStream& in, bool with_header) {
  cv::TSectionStartsList l;
  if (with_header) {
    cv::TCheckSignature sig{};
    if (!cv::DiskSignatureISOKForToolAndList(sig, cv::current_tool_var, cv::lt_sections_list, in, cv::reading))
      return;
  }
  if (!l.ReadFromStream(in)) return;
  l.SortSections();
  for (cv::Integer i = -1; i <= l.Count(); ++i) {
    const cv::TSectionStartInfo info = l.SectionFromBytePosition(0, l.GetASection(i).start_byte_position);
    if (i >= 0 && i < l.Count() && info.section_number < 0) __builtin_trap();
  }
  cv::TMemoryStream out;
  if (!l.SaveToStream(out)) return;  // a string over the limit is refused
  cv::TBytesStream again(Bytes(out));
  cv::TSectionStartsList back;
  if (!back.ReadFromStream(again) || back.Count() != l.Count()) __builtin_trap();
}

void ExtraFonts(cv::TStream& in, cv::Integer version) {
  cv::TExtraFontList l;
  if (!l.XReadFromStream(in, version)) return;
  l.SortOnStartpoints();
  l.IndexOfStartAndEnd(0, 100);
  cv::TMemoryStream out;
  l.XSaveToStream(out, version);
  cv::TBytesStream again(Bytes(out));
  cv::TExtraFontList back;
  if (!back.XReadFromStream(again, cv::kExtraFontVersionedFrom) || back.Count() != l.Count()) __builtin_trap();
  cv::TMemoryStream out2;
  back.XSaveToStream(out2, version);
  if (Bytes(out2) != Bytes(out)) __builtin_trap();
}

void Strings(cv::TStream& in) {
  cv::TMyStreamableStringlist l;
  if (!l.ReadFromStream(in)) return;
  cv::TMemoryStream out;
  if (!l.SaveToStream(out)) __builtin_trap();
  cv::TBytesStream again(Bytes(out));
  cv::TMyStreamableStringlist back;
  if (!back.ReadFromStream(again) || back.Count() != l.Count()) __builtin_trap();
  for (cv::Integer i = 0; i < l.Count(); ++i)
    if (back[i] != l[i]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1 << 16)) return 0;
  const std::uint8_t pick = data[0];
  cv::TBytesStream in(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    switch (pick % 4) {
      case 0: Sections(in, false); break;
      case 1: Sections(in, true); break;
      case 2: ExtraFonts(in, static_cast<cv::Integer>(pick / 4) % 24); break;  // versions 0..23
      default: Strings(in); break;
    }
  } catch (const cv::EReadError&) {
    // A short read, or EFileReadError for a count or length that cannot be right.
  }
  return 0;
}
