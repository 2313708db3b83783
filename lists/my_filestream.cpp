// File streams with checksums, pointer and short strings, zip members as text.
#include "lists/my_filestream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lists/pointer_utils.h"
#include "lists/zip/zip_archive.h"
#include "lists/zip_utils.h"
#include "platform/coding.h"
#include "platform/file_system.h"
#include "platform/nls.h"
#include "platform/sys_path.h"
#include "platform/utf.h"
#include "text/bare_assemb.h"

namespace cv {

// Holds the character count from the latest length header read by ReadUnknownLengthPointerMaxSize;
// it is set before that count is checked, so it can hold a count that was then rejected.
Integer temp_pointer_chars_allocated = 0;

namespace {

// True only when the stream reports every byte as written; a short write gives false.
bool WriteAll(TStream& stream, const std::string& bytes) {
  return stream.Write(bytes.data(), static_cast<Int64>(bytes.size())) == static_cast<Int64>(bytes.size());
}

// Decimal text of v in UTF-16, used in read-error messages.
string IntText(Int64 v) { return Latin1ToUtf16(std::to_string(v)); }

}  // namespace

// ---------------------------------------------------------------------------
// Checksums

bool TMyFileStream::WriteAShortString(std::string_view s) { return WriteShortString(*this, s); }

// Reads Size() bytes in pieces of at most 1 MiB and adds up each piece's My4Checksum in 32-bit
// arithmetic, so overflow wraps; for a 2.5 MiB file the pieces are 1 MiB, 1 MiB and 0.5 MiB.
Integer TMyCheckSumFileStream::GetChecksum() {
  // Chunks are whole 32-bit words, so the sum of the chunks' sums is the
  // sum of the whole: the file is never held in memory at once.
  constexpr Int64 kChunk = 1 << 20;
  static_assert(kChunk % 4 == 0);
  Int64 left = Size();
  // The buffer is only as large as the first piece, so a small file allocates only its own size;
  // for an empty file the loop never runs and the result is 0.
  std::string buf(static_cast<std::size_t>(std::min(left, kChunk)), '\0');
  std::uint32_t sum = 0;
  while (left > 0) {
    const Int64 n = std::min(left, kChunk);
    ReadBuffer(buf.data(), n);
    sum += static_cast<std::uint32_t>(My4Checksum(buf.data(), static_cast<Integer>(n)));
    left -= n;
  }
  return static_cast<Integer>(sum);
}

// Gives 0 when the file cannot be examined or is not a regular file such as a folder, so a 0
// result does not tell a missing file from one whose checksum is 0.
Integer CheckSumOfAFile(const string& file_name) {
  TFileStat st;
  if (FileSystem().Status(SysPath(file_name), st) != 0 || !st.IsRegular()) return 0;
  TMyCheckSumFileStream f(file_name, fmOpenRead | fmShareDenyNone);
  return f.GetChecksum();
}

// ---------------------------------------------------------------------------
// Pointer strings

// n bytes of the stream in a new zero-terminated buffer (delete[] it).
static char* ReadTerminatedAnsi(TStream& stream, std::size_t n) {
  // The unique_ptr frees the buffer if ReadBuffer throws; release hands ownership to the caller
  // only after the terminator is set.
  std::unique_ptr<char[]> p(new char[n + 1]);
  stream.ReadBuffer(p.get(), static_cast<Int64>(n));
  p[n] = '\0';
  return p.release();
}

// Record layout: a 4-byte count, then n UTF-16 code units when wide or n bytes otherwise. The
// record is built in memory and written in one call. It is refused with false when n is over limit
// or when a positive n comes with a null pointer.
bool WriteKnownLengthPointer(TStream& stream, const void* p, bool wide, Integer n, Integer limit) {
  if (n > limit || (n >= 1 && !p)) return false;
  std::string bytes;
  PutFixed32(bytes, static_cast<std::uint32_t>(n));
  if (n >= 1) {
    if (wide)
      PutUtf16(bytes, std::u16string_view(static_cast<const char16_t*>(p), static_cast<std::size_t>(n)));
    else
      bytes.append(static_cast<const char*>(p), static_cast<std::size_t>(n));
  }
  return WriteAll(stream, bytes);
}

bool WriteUnknownLengthPointer(TStream& stream, const void* p, bool wide, Integer limit) {
  // A null pointer is written as an empty record, with count 0.
  const Integer n = !p ? 0 : wide ? StrLenW(static_cast<const char16_t*>(p)) : StrLenA(static_cast<const char*>(p));
  return WriteKnownLengthPointer(stream, p, wide, n, limit);
}

// Reads a record written by WriteKnownLengthPointer into a new zero-terminated array that the
// caller must delete[]. The count must lie in 0..maxsize, and the stream must still hold that many
// units, or EFileReadError is thrown with the count in its text; with wide and a count of 3, six
// bytes are read into a char16_t[4].
void* ReadUnknownLengthPointerMaxSize(TStream& stream, bool wide, Integer maxsize) {
  std::uint8_t head[4];
  stream.ReadBuffer(head, 4);
  const auto n = static_cast<Integer>(DecodeFixed32(head));
  temp_pointer_chars_allocated = n;
  const Int64 unit = wide ? 2 : 1;
  // Comparing with Remaining before allocating stops a damaged header from requesting more memory
  // than the stream could fill.
  if (n < 0 || n > maxsize || unit * n > stream.Remaining())
    throw EFileReadError(u"ReadUnknownLengthPointer " + IntText(n));
  if (wide) {
    std::string bytes(2 * static_cast<std::size_t>(n), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    auto* p = new char16_t[static_cast<std::size_t>(n) + 1];
    DecodeUtf16(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(n), p);
    p[n] = u'\0';
    return p;
  }
  return ReadTerminatedAnsi(stream, static_cast<std::size_t>(n));
}

void* ReadUnknownLengthPointer(TStream& stream, bool wide) {
  return ReadUnknownLengthPointerMaxSize(stream, wide, kPointerStringLimit);
}

// Writes the same 4-byte count and UTF-16 layout that StreamReadPchar reads back, refusing texts
// over kPointerStringLimit.
bool StreamWritePchar(TStream& stream, const char16_t* p) {
  const Integer n = StrLenW(p);
  if (n > kPointerStringLimit) return false;
  std::string bytes;
  PutFixed32(bytes, static_cast<std::uint32_t>(n));
  PutUtf16(bytes, PcharView(p));
  return WriteAll(stream, bytes);
}

// Reads the same checks as the wide branch of ReadUnknownLengthPointerMaxSize, but the error text
// carries no count and temp_pointer_chars_allocated is left alone.
char16_t* StreamReadPchar(TStream& stream) {
  std::uint8_t head[4];
  stream.ReadBuffer(head, 4);
  const auto n = static_cast<Integer>(DecodeFixed32(head));
  if (n < 0 || n > kPointerStringLimit || 2 * static_cast<Int64>(n) > stream.Remaining())
    throw EFileReadError(u"StreamReadPchar");
  std::string bytes(2 * static_cast<std::size_t>(n), '\0');
  stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  auto* p = new char16_t[static_cast<std::size_t>(n) + 1];
  DecodeUtf16(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::size_t>(n), p);
  p[n] = u'\0';
  return p;
}

// The length prefix is 16 bits, so texts over 65535 bytes are refused with false rather than cut
// short.
bool StreamWritePAnsichar(TStream& stream, const char* p) {
  const std::string_view s = PAnsicharView(p);
  if (s.size() > 0xFFFF) return false;
  std::string bytes;
  PutFixed16(bytes, static_cast<std::uint16_t>(s.size()));
  bytes.append(s);
  return WriteAll(stream, bytes);
}

char* StreamReadPAnsichar(TStream& stream) {
  std::uint8_t head[2];
  stream.ReadBuffer(head, 2);
  const std::uint16_t n = DecodeFixed16(head);
  // A 16-bit count cannot exceed 65535, so the only check needed is that the stream still holds n
  // bytes.
  if (n > stream.Remaining()) throw EFileReadError(u"StreamReadPAnsichar");
  return ReadTerminatedAnsi(stream, static_cast<std::size_t>(n));
}

// One length byte caps the text at 255 bytes; a longer text gives false and nothing is written.
bool WriteShortString(TStream& stream, std::string_view s) {
  if (s.size() > 255) return false;
  std::string bytes(1, static_cast<char>(s.size()));
  bytes.append(s);
  return WriteAll(stream, bytes);
}

AnsiString ReadShortString(TStream& stream) {
  std::uint8_t n;
  stream.ReadBuffer(&n, 1);
  AnsiString s(n, '\0');
  stream.ReadBuffer(s.data(), n);
  return s;
}

// ---------------------------------------------------------------------------
// Zip members

string DecodeMemberText(std::string_view b) {
  // Chooses a decoding in this order: UTF-16 byte-order mark, UTF-8 mark, valid UTF-8 without a
  // mark, and finally the system ANSI code page. In the UTF-16 branch a trailing odd byte is
  // dropped; FE FF 00 41 takes the big-endian branch and gives "A".
  auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool le = b[0] == '\xFF';
    b.remove_prefix(2);
    string s(b.size() / 2, u'\0');
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.data());
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = le ? static_cast<char16_t>(DecodeFixed16(p + 2 * i))
                : static_cast<char16_t>((p[2 * i] << 8) | p[2 * i + 1]);
    return s;
  }
  if (starts("\xEF\xBB\xBF")) return Utf8ToUtf16(b.substr(3));
  if (IsValidUtf8(b)) return Utf8ToUtf16(b);
  // Reached only for bytes that are not valid UTF-8.
  return DecodeCodePage(b, CP_ACP);
}

// Splits path at global_current_zip_ext_slash into the archive and the member name inside it. The
// result is empty when there is no archive part, the member name fails IsSafeZipMemberName, the
// name is not found (indexes start at 1) or ReadMember fails under the kMaxZipMemberTextBytes cap.
// An empty member also gives an empty result.
string ContentsOfFileWithinZipFile(const string& path) {
  const string archive = ZipFileFullFileName(path, global_current_zip_ext_slash);
  const string wanted = ZipFileWantedFileNameWithin(path, global_current_zip_ext_slash);
  if (archive.empty() || !IsSafeZipMemberName(wanted)) return string();
  TZipArchiveReader zip(archive);
  const Integer n = zip.IndexOfName(wanted);
  std::string bytes;
  if (n < 1 || !zip.ReadMember(n, kMaxZipMemberTextBytes, bytes)) return string();
  return DecodeMemberText(bytes);
}

// Looks the member up by its 1-based index, leaving the range check to ReadMember.
string ContentsOfFileWithinZipFile(const string& zipname, Integer n) {
  TZipArchiveReader zip(zipname);
  std::string bytes;
  if (!zip.ReadMember(n, kMaxZipMemberTextBytes, bytes)) return string();
  return DecodeMemberText(bytes);
}

// Uses a per-user folder under base, or under TMPDIR or /tmp when base is empty; with TMPDIR set
// to "/var/tmp/" the folder is "/var/tmp/cvane7-<uid>". The folder is created with mode 0700 if it
// is absent, and it is used only if it is a folder owned by this user with no group or other
// permission bits set; otherwise the result is empty.
string ZipTempFolder(const string& base) {
  std::string root = SysPath(base);
  if (root.empty()) {
    const char* t = std::getenv("TMPDIR");
    root = (t && *t) ? t : "/tmp";
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::string folder = root + "/cvane7-" + std::to_string(::getuid());
  TFileSystem& fs = FileSystem();
  if (const int err = fs.MakeFolder(folder, 0700); err != 0 && err != EEXIST) return string();
  TFileStat st;
  if (fs.Status(folder, st, false) != 0 || !st.IsFolder() || st.owner != ::getuid() || (st.mode & 077) != 0)
    return string();
  return FromSysPath(folder);
}

// Writes member n as UTF-16 text to tempzip.txt in the per-user folder and returns that path, or
// an empty string on any failure.
string OpenedAZipFileToTempDir(const string& zipname, Integer n, const string& base) {
  const string folder = ZipTempFolder(base);
  if (folder.empty()) return string();
  const string path = folder + u"/tempzip.txt";
  const std::string path8 = SysPath(path);
  // The old file goes first, so a failure below never leaves stale text to
  // be taken for this member's.
  TFileSystem& fs = FileSystem();
  if (const int err = fs.Unlink(path8); err != 0 && err != ENOENT) return string();
  std::string bytes;
  {
    // The inner block closes the archive before the output file is opened.
    TZipArchiveReader zip(zipname);
    if (n < 1 || !zip.ReadMember(n, kMaxZipMemberTextBytes, bytes)) return string();
  }
  // FF FE is the mark that DecodeMemberText reads as little-endian, so the file can be decoded
  // again by that function.
  std::string out("\xFF\xFE");
  PutUtf16(out, DecodeMemberText(bytes));
  TFileHandle h;
  // The create is exclusive and will not follow a link, so it fails rather than reuse a file that
  // appeared again after the unlink; the file is created with mode 0600.
  if (h.Open(fs, path8, ofWrite | ofCreate | ofExclusive | ofNoFollow, 0600) != 0) return string();
  const bool written = fs.WriteAll(h.get(), out.data(), out.size()) == 0;
  // A file that failed to write or close is removed, so no partial text is left behind.
  if (h.Close() != 0 || !written) {
    fs.Unlink(path8);
    return string();
  }
  return path;
}

}  // namespace cv
