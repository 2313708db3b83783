// TStream, TMemoryStream, TFileStream (buffered) and atomic file saving.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/classes.h"
#include "platform/file_system.h"
#include "platform/sys_path.h"
#include "platform/utf.h"

namespace cv {

namespace {

// Turns the C library's message for an errno value into UTF-16 so it can be appended to exception
// texts.
string ErrnoText(int err) { return Utf8ToUtf16(std::strerror(err)); }

}  // namespace

// ---------------------------------------------------------------------------
// TStream

Int64 TStream::Size() {
  // Finds the size by seeking: it records the current offset, seeks to the end, and seeks back to
  // the saved offset, so the position is unchanged when it returns.
  const Int64 pos = Seek(0, TSeekOrigin::soCurrent);
  const Int64 end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

Int64 TStream::Remaining() {
  const Int64 pos = Position();
  const Int64 size = Size();
  // Seeks past the end are allowed, because SeekTarget rejects only negative targets, so the
  // position can exceed the size; the result is then clamped to 0.
  return size > pos ? size - pos : 0;
}

void TStream::ReadBuffer(void* buffer, Int64 count) {
  if (count < 0) throw EReadError(u"Stream read error");
  auto* p = static_cast<Byte*>(buffer);
  // Read may return fewer bytes than asked, so this loops until the whole count is done. A return
  // of 0 or less, meaning end of data or failure, throws. A count of 0 does nothing.
  while (count > 0) {
    const Int64 n = Read(p, count);
    if (n <= 0) throw EReadError(u"Stream read error");
    p += n;
    count -= n;
  }
}

void TStream::WriteBuffer(const void* buffer, Int64 count) {
  if (count < 0) throw EWriteError(u"Stream write error");
  const auto* p = static_cast<const Byte*>(buffer);
  while (count > 0) {
    const Int64 n = Write(p, count);
    if (n <= 0) throw EWriteError(u"Stream write error");
    p += n;
    count -= n;
  }
}

Int64 TStream::CopyFrom(TStream& source, Int64 count) {
  // A count of 0 means the whole source from its beginning, not just what remains after the
  // current position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  const Int64 total = count;
  // Copies in chunks of at most 64 KiB. For example, 200000 bytes go as 65536, 65536, 65536 and
  // 3392; the return value is the requested count.
  std::vector<Byte> buf(static_cast<std::size_t>(std::min<Int64>(count, 64 * 1024)));
  while (count > 0) {
    const Int64 n = std::min<Int64>(count, static_cast<Int64>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return total;
}

// ---------------------------------------------------------------------------
// TMemoryStream

Int64 TMemoryStream::Read(void* buffer, Int64 count) {
  const Int64 size = Size();
  // Reading at or beyond the end yields 0, which ReadBuffer treats as an error.
  if (count <= 0 || pos_ >= size) return 0;
  const Int64 n = std::min(count, size - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

Int64 TMemoryStream::Write(const void* buffer, Int64 count) {
  if (count <= 0 || pos_ < 0) return 0;
  const Int64 end = pos_ + count;
  // When the write extends past the end, the vector grows. Capacity at least doubles, so repeated
  // small writes are amortised: with capacity 100 and end 150, it reserves 200. After a seek
  // beyond the end, resize zero-fills the gap.
  if (end > Size()) {
    if (static_cast<UInt64>(end) > data_.max_size()) return 0;
    if (static_cast<std::size_t>(end) > data_.capacity())
      data_.reserve(std::max<std::size_t>(static_cast<std::size_t>(end), data_.capacity() * 2));
    data_.resize(static_cast<std::size_t>(end));
  }
  std::memcpy(data_.data() + pos_, buffer, static_cast<std::size_t>(count));
  pos_ = end;
  return count;
}

// Shared by both stream kinds: soBeginning uses base 0, soCurrent uses the caller's position and
// soEnd uses the virtual Size(). With size 10, Seek(-3, soEnd) gives 7 and Seek(-11, soEnd)
// throws.
Int64 TStream::SeekTarget(Int64 offset, TSeekOrigin origin, Int64 current) {
  Int64 base = 0;
  if (origin == TSeekOrigin::soCurrent) base = current;
  if (origin == TSeekOrigin::soEnd) base = Size();
  const Int64 target = base + offset;
  if (target < 0) throw EStreamError(u"Stream seek error");
  return target;
}

Int64 TMemoryStream::Seek(Int64 offset, TSeekOrigin origin) {
  pos_ = SeekTarget(offset, origin, pos_);
  return pos_;
}

void TMemoryStream::SetSize(Int64 new_size) {
  if (new_size < 0) throw EStreamError(u"Stream size error");
  // Growing zero-fills the new bytes; shrinking also pulls the position back to the new end.
  data_.resize(static_cast<std::size_t>(new_size));
  if (pos_ > new_size) pos_ = new_size;
}

void TMemoryStream::Clear() {
  data_.clear();
  // Also releases the capacity, not just the contents.
  data_.shrink_to_fit();
  pos_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  // Always rewinds the source and loads all of it, then leaves this stream at position 0.
  stream.SetPosition(0);
  const Int64 n = stream.Size();
  SetSize(n);
  pos_ = 0;
  if (n > 0) stream.ReadBuffer(data_.data(), n);
}

void TMemoryStream::SaveToStream(TStream& stream) {
  // Writes every byte whatever the current position; an empty buffer writes nothing.
  if (!data_.empty()) stream.WriteBuffer(data_.data(), Size());
}

void TMemoryStream::LoadFromFile(const string& file_name) {
  TFileStream f(file_name, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const string& file_name) {
  SaveFileAtomically(file_name, [this](TStream& s) { SaveToStream(s); });
}

TBytesStream::TBytesStream(std::string_view bytes) {
  if (!bytes.empty()) WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
  // Rewinds after the initial write, so reading starts at the first byte.
  SetPosition(0);
}

// ---------------------------------------------------------------------------
// TFileStream
//
// The logical position is pos_; the kernel's file offset is never used
// (pread/pwrite).  At most one of the two buffers holds data at a time:
// reading flushes pending writes first, writing drops the read buffer.

TFileStream::TFileStream(const string& file_name, Word mode) : file_name_(file_name), fs_(&FileSystem()) {
  unsigned flags;
  // fmCreate in the high byte means create or truncate with read-write access. Otherwise the low
  // two bits pick the access, and any value other than write or read-write opens read-only. The
  // readable_ and writable_ flags make Read and Write return 0 instead of calling the file system.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    flags = ofReadWrite | ofCreate | ofTruncate;
  } else {
    switch (mode & 0x3) {
      case fmOpenWrite: flags = ofWrite; readable_ = false; break;
      case fmOpenReadWrite: flags = ofReadWrite; break;
      default: flags = ofRead; writable_ = false; break;
    }
  }
  const bool creating = (flags & ofCreate) != 0;
  int err = fs_->Open(SysPath(file_name), flags, 0666, fd_);
  TFileStat st;
  // Opening a directory can succeed, so a successful open is checked with a stat and turned into
  // EISDIR.
  if (err == 0 && fs_->FileStatus(fd_, st) == 0 && st.IsFolder()) {
    fs_->Close(fd_);
    fd_ = -1;
    err = EISDIR;
  }
  if (err != 0) {
    fd_ = -1;
    const string msg = u"Cannot " + string(creating ? u"create" : u"open") + u" file \"" + file_name +
                       u"\". " + ErrnoText(err);
    if (creating) throw EFCreateError(msg);
    throw EFOpenError(msg);
  }
  // The size is read once here; after that Write and SetSize keep size_ up to date without asking
  // the file system again.
  size_ = FileSize();
}

// Wraps a descriptor the stream does not own: the destructor flushes but does not close it.
// SaveFileAtomically uses this form.
TFileStream::TFileStream(const string& file_name, TFileSystem& fs, int borrowed_fd)
    : file_name_(file_name), fs_(&fs), fd_(borrowed_fd), owns_fd_(false) {
  size_ = FileSize();
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) {
    // Any flush failure is ignored here, because a destructor cannot report it; call Flush
    // beforehand to get the error.
    FlushWrites();
    if (owns_fd_) fs_->Close(fd_);
  }
}

bool TFileStream::FlushWrites() {
  // On failure the bytes not written are dropped from the buffer: the error
  // is reported once and they are lost, as a failed WriteFile loses them.
  const int err = wlen_ > 0 ? fs_->WriteAll(fd_, wbuf_.get(), static_cast<std::size_t>(wlen_), wstart_) : 0;
  wlen_ = 0;
  return err == 0;
}

void TFileStream::Flush() {
  // Turns a failed FlushWrites into an exception.
  if (!FlushWrites()) throw EWriteError(u"Stream write error: " + file_name_);
}

Int64 TFileStream::FileSize() {
  TFileStat st;
  if (fs_->FileStatus(fd_, st) != 0) throw EStreamError(u"Cannot get size of " + file_name_);
  return st.size;
}

Int64 TFileStream::Read(void* buffer, Int64 count) {
  if (count <= 0 || !readable_) return 0;
  // Pending writes are flushed first, so a read sees the bytes written just before it.
  if (wlen_ > 0 && !FlushWrites()) return 0;
  auto* out = static_cast<Byte*>(buffer);
  Int64 total = 0;
  while (count > 0) {
    // Serves bytes from the read buffer while pos_ lies inside [rstart_, rstart_ + rlen_).
    // Otherwise, requests of at least kBufferSize bypass the buffer and smaller ones refill it at
    // pos_. An error or end of file stops the loop, and only the bytes copied so far are returned.
    if (pos_ >= rstart_ && pos_ < rstart_ + rlen_) {
      const Int64 n = std::min(count, rstart_ + rlen_ - pos_);
      std::memcpy(out, rbuf_.get() + (pos_ - rstart_), static_cast<std::size_t>(n));
      out += n;
      pos_ += n;
      total += n;
      count -= n;
      continue;
    }
    if (count >= static_cast<Int64>(kBufferSize)) {
      // Large reads go straight to the caller's memory.
      std::size_t n = 0;
      if (fs_->PRead(fd_, out, static_cast<std::size_t>(count), pos_, n) != 0 || n == 0) break;
      out += n;
      pos_ += static_cast<Int64>(n);
      total += static_cast<Int64>(n);
      count -= static_cast<Int64>(n);
      continue;
    }
    if (!rbuf_) rbuf_.reset(new Byte[kBufferSize]);
    std::size_t n = 0;
    if (fs_->PRead(fd_, rbuf_.get(), kBufferSize, pos_, n) != 0 || n == 0) {
      // Clearing rlen_ keeps a failed refill from leaving an old range that later reads could
      // match.
      rlen_ = 0;
      break;
    }
    rstart_ = pos_;
    rlen_ = static_cast<Int64>(n);
  }
  return total;
}

Int64 TFileStream::Write(const void* buffer, Int64 count) {
  if (count <= 0 || !writable_) return 0;
  rlen_ = 0;  // the read buffer may now be stale
  const auto* in = static_cast<const Byte*>(buffer);
  // Buffered bytes must stay contiguous, ending at wstart_ + wlen_, so a write elsewhere after a
  // seek flushes them first.
  if (wlen_ > 0 && pos_ != wstart_ + wlen_ && !FlushWrites()) return 0;
  // If the data does not fit in the remaining buffer space, the buffer is flushed. Data of at
  // least kBufferSize is then written directly; smaller data starts a fresh buffer.
  if (wlen_ + count > static_cast<Int64>(kBufferSize)) {
    if (!FlushWrites()) return 0;
    if (count >= static_cast<Int64>(kBufferSize)) {
      std::size_t written = 0;
      // Only the count reported through written advances the position and is returned, so a
      // partial direct write returns fewer bytes.
      fs_->WriteAll(fd_, in, static_cast<std::size_t>(count), pos_, &written);
      const Int64 done = static_cast<Int64>(written);
      pos_ += done;
      size_ = std::max(size_, pos_);
      return done;
    }
  }
  if (!wbuf_) wbuf_.reset(new Byte[kBufferSize]);
  if (wlen_ == 0) wstart_ = pos_;
  std::memcpy(wbuf_.get() + wlen_, in, static_cast<std::size_t>(count));
  wlen_ += count;
  pos_ += count;
  // size_ grows as soon as bytes are buffered, before they reach the file.
  size_ = std::max(size_, pos_);
  return count;
}

Int64 TFileStream::Seek(Int64 offset, TSeekOrigin origin) {
  // Only the logical position moves; the buffers stay, and Read and Write check their ranges
  // against pos_.
  pos_ = SeekTarget(offset, origin, pos_);
  return pos_;
}

// Returns the cached size, which includes buffered bytes not yet written.
Int64 TFileStream::Size() { return size_; }

void TFileStream::SetSize(Int64 new_size) {
  // Flushes first, so pending bytes cannot extend the file again after truncation, and drops the
  // read buffer, which may hold cut-off data.
  Flush();
  rlen_ = 0;
  if (new_size < 0 || fs_->Truncate(fd_, new_size) != 0)
    throw EStreamError(u"Stream size error: " + file_name_);
  size_ = new_size;
  if (pos_ > new_size) pos_ = new_size;
}

// ---------------------------------------------------------------------------

void SaveFileAtomically(const string& file_name, const std::function<void(TStream&)>& writer) {
  // r supplies the file system and descriptor that the writer's output goes to; a setup error is
  // reported as a create error.
  TReplacement r(SysPath(file_name));
  if (r.Error() != 0)
    throw EFCreateError(u"Cannot create file \"" + file_name + u"\". " + ErrnoText(r.Error()));
  {
    // The inner scope destroys the borrowing stream before Commit. Flush throws on a write
    // failure, so Commit is never reached after a failed write.
    TFileStream f(file_name, r.fs(), r.fd());
    writer(f);
    f.Flush();
  }
  if (const int err = r.Commit())
    throw EWriteError(u"Cannot write file \"" + file_name + u"\". " + ErrnoText(err));
}

}  // namespace cv
