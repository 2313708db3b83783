#include "text/file_of_char.h"

#include <cstring>

#include "platform/classes.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/sysutils.h"
#include "platform/utf.h"
#include "text/code_pages.h"

namespace cv {

namespace {

[[noreturn]] void RaiseOSError(const string& file_name, const char* what, int code) {
  throw EOSError(code, std::string(what) + " " + Utf16ToUtf8(file_name) + ": " + std::strerror(code));
}

// Writes all of bytes (at offset, or at the end for a file opened to append)
// and closes the file; a failure of either raises.
void WriteAllAndClose(TFileHandle& h, const string& file_name, const std::string& bytes, Int64 offset) {
  if (const int err = h.fs().WriteAll(h.get(), bytes.data(), bytes.size(), offset))
    RaiseOSError(file_name, "cannot write", err);
  if (const int err = h.Close()) RaiseOSError(file_name, "cannot write", err);
}

std::string LittleEndianBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

}  // namespace

void AddToFileOfChar(const string& file_name, const string& text) {
  if (file_name.empty()) return;
  TFileHandle h;
  if (const int err = h.Open(SysPath(file_name), ofReadWrite | ofCreate, 0644))
    RaiseOSError(file_name, "cannot open", err);
  TFileStat st;
  if (const int err = h.fs().FileStatus(h.get(), st)) RaiseOSError(file_name, "cannot read the size of", err);
  // The file is a sequence of 2-byte records: continue after the last whole one.
  const Int64 end = st.size - (st.size % 2);
  std::string bytes;
  if (end == 0) bytes = "\xFF\xFE";  // a new or empty file starts with the mark
  bytes += LittleEndianBytes(text);
  WriteAllAndClose(h, file_name, bytes, end);
}

void UnicodeAppendToTextFile(const string& file_name, const TStringList& lines) {
  string text;
  for (Integer i = 0; i < lines.Count(); ++i) {
    text += lines[i];
    text += u"\r\n";
  }
  AddToFileOfChar(file_name, text);
}

void AnsiAppendToTextFile(const string& file_name, const TStringList& lines) {
  TFileHandle h;
  if (const int err = h.Open(SysPath(file_name), ofWrite | ofAppend)) RaiseOSError(file_name, "cannot open", err);
  std::string bytes;
  for (Integer i = 0; i < lines.Count(); ++i) {
    bytes += WideToMultiByte(GetACP(), lines[i]);
    bytes += "\r\n";
  }
  WriteAllAndClose(h, file_name, bytes, -1);
}

}  // namespace cv
