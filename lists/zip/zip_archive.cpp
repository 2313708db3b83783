// Zip archives on libzip.
#include "lists/zip/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>

#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {

namespace {

// libzip turns a bare error code into text only through a zip_error_t, which zip_error_fini then
// releases.
string ZipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  string s = Utf8ToUtf16(zip_error_strerror(&err));
  zip_error_fini(&err);
  return s;
}

// Backslashes become '/' and the result is UTF-8, the form in which names are given to libzip.
std::string NormalisedName(std::u16string_view name) {
  string n(name);
  for (auto& c : n)
    if (c == u'\\') c = u'/';
  return Utf16ToUtf8(n);
}

}  // namespace

bool IsSafeZipMemberName(std::u16string_view name) {
  if (name.empty() || name[0] == u'/' || name[0] == u'\\') return false;
  // Rejects a drive prefix such as "C:x".
  if (name.size() >= 2 && name[1] == u':') return false;
  std::size_t start = 0;
  // The <= makes the last component, even an empty one after a trailing separator, be checked too.
  // For example, "a/../b" splits into a, .., b and fails, while "a..b" passes.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = name.size();
    if (name.substr(start, end - start) == u"..") return false;
    start = end + 1;
  }
  return true;
}

TZipArchiveReader::TZipArchiveReader(const string& file_name) : file_name_(file_name) {
  int code = 0;
  // By the system's bytes, so an archive whose own name is not UTF-8 opens.
  za_ = zip_open(SysPath(file_name).c_str(), ZIP_RDONLY, &code);
  if (!za_) throw EZipError(u"Cannot open zip archive \"" + file_name + u"\": " + ZipErrorText(code));
}

TZipArchiveReader::~TZipArchiveReader() {
  // zip_discard closes the archive without writing anything.
  if (za_) zip_discard(za_);
}

string TZipArchiveReader::Comment() const {
  int len = 0;
  const char* c = zip_get_archive_comment(za_, &len, ZIP_FL_ENC_GUESS);
  if (!c || len <= 0) return string();
  return Utf8ToUtf16(std::string_view(c, static_cast<std::size_t>(len)));
}

Integer TZipArchiveReader::MemberCount() const {
  const zip_int64_t n = zip_get_num_entries(za_, 0);
  // A libzip error gives 0, and the count is capped so it fits an Integer.
  return n < 0 ? 0 : static_cast<Integer>(std::min<zip_int64_t>(n, 0x7FFFFFFF));
}

string TZipArchiveReader::MemberName(Integer n) const {
  if (n < 1 || n > MemberCount()) return string();
  // Members are 1-based here; libzip indices start at 0.
  const char* name = zip_get_name(za_, static_cast<zip_uint64_t>(n - 1), ZIP_FL_ENC_GUESS);
  return name ? Utf8ToUtf16(name) : string();
}

Int64 TZipArchiveReader::MemberSize(Integer n) const {
  if (n < 1 || n > MemberCount()) return -1;
  zip_stat_t st;
  zip_stat_init(&st);
  // A size that libzip does not mark as valid counts as unknown.
  if (zip_stat_index(za_, static_cast<zip_uint64_t>(n - 1), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return -1;
  return static_cast<Int64>(st.size);
}

Integer TZipArchiveReader::IndexOfName(std::u16string_view name) const {
  const zip_int64_t i = zip_name_locate(za_, NormalisedName(name).c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
  // Both "not found" and an index too large for an Integer give 0; the +1 makes the index 1-based.
  return i < 0 || i >= 0x7FFFFFFF ? 0 : static_cast<Integer>(i + 1);
}

bool TZipArchiveReader::ReadMember(Integer n, std::size_t max_bytes, std::string& out) const {
  const Int64 size = MemberSize(n);
  if (size < 0 || static_cast<UInt64>(size) > max_bytes) return false;
  zip_file_t* f = zip_fopen_index(za_, static_cast<zip_uint64_t>(n - 1), 0);
  if (!f) throw EZipError(u"Cannot read member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  zip_int64_t done = 0;
  while (done < size) {
    const zip_int64_t r = zip_fread(f, bytes.data() + done, static_cast<zip_uint64_t>(size - done));
    // Stops on an error or at the end; a shortfall leaves done below size, and the tail test then
    // fails.
    if (r <= 0) break;
    done += r;
  }
  // The read past the declared size must find the end: one byte more means
  // the directory lied about the size, and an error there is libzip's
  // checksum test, which it makes only once the member is read through.
  char extra;
  const zip_int64_t tail = done == size ? zip_fread(f, &extra, 1) : -1;
  zip_fclose(f);
  if (tail != 0)
    throw EZipError(u"Damaged member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
  // out changes only when the whole member was read.
  out.swap(bytes);
  return true;
}

TZipMemberRead TZipArchiveReader::ReadMemberInBlocks(Integer n, std::size_t max_bytes,
                                                     const std::function<bool(std::string_view)>& sink) const {
  const Int64 size = MemberSize(n);
  if (size < 0) return TZipMemberRead::missing;
  if (static_cast<UInt64>(size) > max_bytes) return TZipMemberRead::too_large;
  zip_file_t* f = zip_fopen_index(za_, static_cast<zip_uint64_t>(n - 1), 0);
  if (!f) throw EZipError(u"Cannot read member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
  // Closer closes the member on every return and every throw.
  struct Closer {
    zip_file_t* f;
    ~Closer() { zip_fclose(f); }
  } closer{f};
  // One byte more than the declared size lets a member that expands further be noticed. With size
  // 10 the block is 11 bytes, and a read of 11 exceeds the size.
  std::string block(std::min<std::size_t>(kZipReadBlock, static_cast<std::size_t>(size) + 1), '\0');
  UInt64 done = 0;
  for (;;) {
    const zip_int64_t r = zip_fread(f, block.data(), block.size());
    if (r < 0) throw EZipError(u"Damaged member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
    if (r == 0) break;
    done += static_cast<UInt64>(r);
    // More than the directory declared: the entry lied about the size.
    if (done > static_cast<UInt64>(size)) {
      // An overrun that also passes max_bytes is reported as too_large rather than as damage.
      if (done > max_bytes) return TZipMemberRead::too_large;
      throw EZipError(u"Damaged member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
    }
    // A sink that answers false ends the read early with ok; the rest of the member is not read.
    if (!sink(std::string_view(block.data(), static_cast<std::size_t>(r)))) return TZipMemberRead::ok;
  }
  if (done != static_cast<UInt64>(size))
    throw EZipError(u"Damaged member " + MemberName(n) + u" of \"" + file_name_ + u"\"");
  return TZipMemberRead::ok;
}

TZipArchiveWriter::TZipArchiveWriter(const string& file_name) : file_name_(file_name) {
  int code = 0;
  // ZIP_TRUNCATE starts an empty archive whatever the file holds; the file itself changes only at
  // Commit.
  za_ = zip_open(SysPath(file_name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za_) throw EZipError(u"Cannot create zip archive \"" + file_name + u"\": " + ZipErrorText(code));
}

TZipArchiveWriter::~TZipArchiveWriter() {
  if (za_) zip_discard(za_);
}

void TZipArchiveWriter::SetComment(std::u16string_view comment) {
  const std::string c = Utf16ToUtf8(comment);
  // The zip format keeps the comment length in 16 bits, so the UTF-8 form may be at most 65535
  // bytes.
  if (c.size() > 0xFFFF || zip_set_archive_comment(za_, c.data(), static_cast<zip_uint16_t>(c.size())) != 0)
    throw EZipError(u"Cannot set the comment of \"" + file_name_ + u"\"");
}

void TZipArchiveWriter::AddMember(std::u16string_view name, std::string bytes) {
  if (!IsSafeZipMemberName(name)) throw EZipError(u"Unsafe member name " + string(name));
  // libzip reads the data at Commit, so it must stay alive until then.
  pending_.push_back(std::make_unique<std::string>(std::move(bytes)));
  const std::string& data = *pending_.back();
  // With flag 0 libzip does not free the buffer; pending_ keeps it alive.
  zip_source_t* src = zip_source_buffer(za_, data.data(), data.size(), 0);
  if (!src) throw EZipError(u"Cannot add " + string(name));
  // A repeated name replaces the earlier member, whose buffer stays in pending_ until Commit.
  if (zip_file_add(za_, NormalisedName(name).c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
    // libzip did not take the source, so it is freed here.
    zip_source_free(src);
    throw EZipError(u"Cannot add " + string(name) + u" to \"" + file_name_ + u"\"");
  }
}

void TZipArchiveWriter::Commit() {
  // libzip writes a temporary file and renames it over the old one.
  if (zip_close(za_) != 0) {
    const string msg = u"Cannot write zip archive \"" + file_name_ + u"\": " + Utf8ToUtf16(zip_strerror(za_));
    // On failure the archive is discarded and za_ set to null, so the destructor does not touch it
    // again.
    zip_discard(za_);
    za_ = nullptr;
    throw EZipError(msg);
  }
  // A successful zip_close has freed the handle, and the buffers are no longer needed.
  za_ = nullptr;
  pending_.clear();
}

}  // namespace cv
