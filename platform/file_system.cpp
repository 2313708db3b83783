// The POSIX file system, the current instance and the loops on top.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace cv {

namespace {

// The largest single transfer handed to the kernel.
constexpr std::size_t kMaxIo = std::size_t(1) << 30;

// errno after a failed call, never 0 (a call that fails must say so).
int LastError() { return errno != 0 ? errno : EIO; }

// Maps the type bits of st_mode to TFileKind; fkLink can only come from a call that did not follow
// links (lstat, or fstatat with AT_SYMLINK_NOFOLLOW), since a followed stat describes the link's
// target.
TFileKind KindOf(mode_t m) {
  if (S_ISREG(m)) return TFileKind::fkRegular;
  if (S_ISDIR(m)) return TFileKind::fkFolder;
  if (S_ISLNK(m)) return TFileKind::fkLink;
  return TFileKind::fkOther;
}

// Copies one stat result into TFileStat, keeping the full st_mode (type and permission bits) and
// the nanosecond parts of the times; FileStatus, Status and StatusAt all share it.
void Fill(const struct stat& s, TFileStat& st) {
  st.kind = KindOf(s.st_mode);
  st.device = static_cast<UInt64>(s.st_dev);
  st.inode = static_cast<UInt64>(s.st_ino);
  st.size = static_cast<Int64>(s.st_size);
  st.mtime_sec = static_cast<Int64>(s.st_mtim.tv_sec);
  st.mtime_nsec = s.st_mtim.tv_nsec;
  st.atime_sec = static_cast<Int64>(s.st_atim.tv_sec);
  st.atime_nsec = s.st_atim.tv_nsec;
  st.mode = static_cast<unsigned>(s.st_mode);
  st.owner = static_cast<unsigned>(s.st_uid);
}

// The default TFileSystem: each override maps to the matching system calls and reports failure as
// an errno value through LastError.
class TPosixFileSystem final : public TFileSystem {
 public:
  int Open(const std::string& path, unsigned flags, unsigned mode, int& fd) override {
    fd = -1;
    // Rejects any bit outside ofAllFlags (0x40, say, fails with EINVAL), and the access value 3,
    // where both the write and the read-write bits are set.
    if ((flags & ~static_cast<unsigned>(ofAllFlags)) != 0 || (flags & ofAccessMask) == ofAccessMask) return EINVAL;
    // Close-on-exec is set on every descriptor opened here, whatever the flags.
    int f = O_CLOEXEC;
    switch (flags & ofAccessMask) {
      case ofWrite: f |= O_WRONLY; break;
      case ofReadWrite: f |= O_RDWR; break;
      default: f |= O_RDONLY; break;
    }
    if (flags & ofCreate) f |= O_CREAT;
    if (flags & ofExclusive) f |= O_EXCL;
    if (flags & ofTruncate) f |= O_TRUNC;
    if (flags & ofAppend) f |= O_APPEND;
    if (flags & ofNoFollow) f |= O_NOFOLLOW;
    if (flags & ofFolder) f |= O_DIRECTORY;
    // An anonymous file drops any create and exclusive bits and asks for O_TMPFILE, so path names
    // the folder that will hold the unnamed file.
    if (flags & ofAnonymous) f = (f & ~(O_CREAT | O_EXCL)) | O_TMPFILE;
    if (flags & ofNoWait) f |= O_NONBLOCK;
    do {
      fd = ::open(path.c_str(), f, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return LastError();
    // Waiting mode again for the reads and writes.
    const int status = (flags & ofNoWait) ? ::fcntl(fd, F_GETFL) : 0;
    // If reading or clearing the status flags fails, the new descriptor is closed and fd reset to
    // -1, so a failed Open never leaves one open.
    if ((flags & ofNoWait) && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
      const int err = LastError();
      ::close(fd);
      fd = -1;
      return err;
    }
    return 0;
  }

  int Close(int fd) override {
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return ::close(fd) == 0 || errno == EINTR ? 0 : LastError();
  }

  int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
    got = 0;
    for (;;) {
      // Each call transfers at most kMaxIo (1 GiB): asking for 3 GiB gives a got of at most 1 GiB,
      // and ReadFull loops for the rest; got == 0 with result 0 means end of file.
      const ssize_t r = ::read(fd, buffer, std::min(n, kMaxIo));
      if (r >= 0) {
        got = static_cast<std::size_t>(r);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int PRead(int fd, void* buffer, std::size_t n, Int64 offset, std::size_t& got) override {
    got = 0;
    for (;;) {
      const ssize_t r = ::pread(fd, buffer, std::min(n, kMaxIo), static_cast<off_t>(offset));
      if (r >= 0) {
        got = static_cast<std::size_t>(r);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int Write(int fd, const void* buffer, std::size_t n, Int64 offset, std::size_t& wrote) override {
    wrote = 0;
    for (;;) {
      // A negative offset writes at the current position; any other value uses pwrite at that
      // offset, which leaves the position unchanged. The count is capped at kMaxIo, and a short
      // count is returned as it is.
      const ssize_t w = offset < 0 ? ::write(fd, buffer, std::min(n, kMaxIo))
                                   : ::pwrite(fd, buffer, std::min(n, kMaxIo), static_cast<off_t>(offset));
      if (w >= 0) {
        wrote = static_cast<std::size_t>(w);
        return 0;
      }
      if (errno != EINTR) return LastError();
    }
  }

  int CopyRange(int in_fd, Int64 offset, std::size_t n, int out_fd) override {
    // at is the source offset: sendfile reads from it and advances it by the bytes sent, leaving
    // in_fd's own position alone, while out_fd is written at its current position.
    off_t at = static_cast<off_t>(offset);
    while (n > 0) {
      const ssize_t r = ::sendfile(out_fd, in_fd, &at, std::min(n, kMaxIo));
      if (r > 0) {
        n -= static_cast<std::size_t>(r);
        continue;
      }
      // sendfile returning 0 while bytes remain means the source ended early.
      if (r == 0) return EIO;
      if (errno == EINTR) continue;
      // Descriptors the kernel cannot copy between: read and written here.
      if (errno == EINVAL || errno == ENOSYS) return TFileSystem::CopyRange(in_fd, static_cast<Int64>(at), n, out_fd);
      return LastError();
    }
    return 0;
  }

  int Truncate(int fd, Int64 size) override {
    if (size < 0) return EINVAL;
    for (;;) {
      if (::ftruncate(fd, static_cast<off_t>(size)) == 0) return 0;
      if (errno != EINTR) return LastError();
    }
  }

  int Sync(int fd) override { return ::fsync(fd) == 0 ? 0 : LastError(); }

  int FileStatus(int fd, TFileStat& st) override {
    struct stat s;
    if (::fstat(fd, &s) != 0) return LastError();
    Fill(s, st);
    return 0;
  }

  int ChangeMode(int fd, unsigned mode) override {
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the type
    // bits, so a TFileStat::mode can be passed straight in.
    return ::fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 ? 0 : LastError();
  }

  int MakeTemporary(const std::string& prefix, int& fd, std::string& path) override {
    std::string name = prefix + "XXXXXX";
    // mkostemp replaces the six X characters of name in place and creates the file exclusively, so
    // name then holds the real path; path is assigned only on success.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return LastError();
    path = std::move(name);
    return 0;
  }

  int Status(const std::string& path, TFileStat& st, bool follow_links) override {
    struct stat s;
    // follow_links picks stat or lstat; only the lstat form can report fkLink.
    if ((follow_links ? ::stat(path.c_str(), &s) : ::lstat(path.c_str(), &s)) != 0) return LastError();
    Fill(s, st);
    return 0;
  }

  int StatusAt(int dir_fd, const std::string& name, TFileStat& st, bool follow_links) override {
    struct stat s;
    // name is resolved relative to dir_fd, such as a folder kept open by ListFolder;
    // AT_SYMLINK_NOFOLLOW makes a link report itself.
    if (::fstatat(dir_fd, name.c_str(), &s, follow_links ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return LastError();
    Fill(s, st);
    return 0;
  }

  int ListFolder(const std::string& path, std::vector<TFolderItem>& out, TFileHandle* dir) override {
    // out is cleared up front and again on any error, so a caller never sees a partial listing.
    out.clear();
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr) return LastError();
    const int dfd = ::dirfd(d);
    int err = 0;
    for (;;) {
      // readdir returns null both at the end and on failure; errno is zeroed first so the two can
      // be told apart, 0 meaning the end.
      errno = 0;
      const dirent* e = ::readdir(d);
      if (e == nullptr) {
        err = errno;
        break;
      }
      const char* n = e->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      TFolderItem item;
      item.name = n;
      switch (e->d_type) {
        case DT_REG: item.kind = TFileKind::fkRegular; break;
        case DT_DIR: item.kind = TFileKind::fkFolder; break;
        case DT_LNK: item.kind = TFileKind::fkLink; break;
        case DT_UNKNOWN: {
          // Some file systems do not say: ask the entry itself.
          struct stat s;
          // An entry that cannot be stat'ed (removed meanwhile, say) is left out of the list
          // rather than failing the call.
          if (::fstatat(dfd, n, &s, AT_SYMLINK_NOFOLLOW) != 0) continue;
          item.kind = KindOf(s.st_mode);
          break;
        }
        default: item.kind = TFileKind::fkOther; break;
      }
      out.push_back(std::move(item));
    }
    if (err == 0 && dir != nullptr) {
      // closedir below closes dfd, so the folder is kept through a close-on-exec duplicate that
      // the handle owns; a failed duplicate makes the whole call fail.
      const int kept = ::fcntl(dfd, F_DUPFD_CLOEXEC, 0);
      if (kept < 0)
        err = LastError();
      else
        *dir = TFileHandle(*this, kept);
    }
    ::closedir(d);
    if (err != 0) out.clear();
    return err;
  }

  int ReadLink(const std::string& path, std::string& target) override {
    // readlink adds no terminator and truncates silently, so a result that fills the buffer may be
    // cut. With a 300-byte target the first call returns 256, the buffer grows to 512, and the
    // second call returns 300, which is kept. Growth stops with ENAMETOOLONG at 1 MiB.
    std::string buf(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
      if (n < 0) return LastError();
      if (static_cast<std::size_t>(n) < buf.size()) {
        buf.resize(static_cast<std::size_t>(n));
        target = std::move(buf);
        return 0;
      }
      if (buf.size() >= (std::size_t(1) << 20)) return ENAMETOOLONG;
      buf.resize(buf.size() * 2);
    }
  }

  int RealPath(const std::string& path, std::string& resolved) override {
    // With a null buffer realpath allocates the result with malloc; it is copied out and freed
    // here.
    char* r = ::realpath(path.c_str(), nullptr);
    if (r == nullptr) return LastError();
    resolved = r;
    std::free(r);
    return 0;
  }

  int Link(const std::string& existing, const std::string& new_name) override {
    return ::link(existing.c_str(), new_name.c_str()) == 0 ? 0 : LastError();
  }

  int Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
  }

  int RenameNoReplace(const std::string& from, const std::string& to) override {
    // RENAME_NOREPLACE checks and renames in one call; AT_FDCWD makes relative paths start at the
    // current folder.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : LastError();
  }

  int Unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : LastError(); }

  int MakeFolder(const std::string& path, unsigned mode) override {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : LastError();
  }

  int RemoveFolder(const std::string& path) override { return ::rmdir(path.c_str()) == 0 ? 0 : LastError(); }

  int SetWriteTime(const std::string& path, Int64 sec, long nsec) override {
    // ts[0] is the access time, left alone by UTIME_OMIT (its tv_sec is then ignored); ts[1] is
    // the modification time. Flag 0 follows a link to its target.
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = static_cast<time_t>(sec);
    ts[1].tv_nsec = nsec;
    return ::utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0 ? 0 : LastError();
  }

  int FreeSpace(const std::string& path, UInt64& bytes) override {
    struct statvfs v;
    if (::statvfs(path.c_str(), &v) != 0) return LastError();
    // f_bavail counts the blocks available to unprivileged users, in units of f_frsize: 1000
    // blocks of 4096 bytes give 4096000.
    bytes = static_cast<UInt64>(v.f_bavail) * v.f_frsize;
    return 0;
  }

  int CurrentFolder(std::string& path) override {
    std::string buf(256, '\0');
    for (;;) {
      // getcwd fails with ERANGE when the buffer is too small; the buffer doubles from 256 up to 1
      // MiB, and on success it is cut at the terminating NUL.
      if (::getcwd(buf.data(), buf.size()) != nullptr) {
        buf.resize(std::char_traits<char>::length(buf.c_str()));
        path = std::move(buf);
        return 0;
      }
      if (errno != ERANGE) return LastError();
      if (buf.size() >= (std::size_t(1) << 20)) return ENAMETOOLONG;
      buf.resize(buf.size() * 2);
    }
  }

  int VolumeType(const std::string& path, UInt64& type) override {
    struct statfs v;
    if (::statfs(path.c_str(), &v) != 0) return LastError();
    type = static_cast<UInt64>(static_cast<unsigned long>(v.f_type));
    return 0;
  }

  unsigned NewFileMode() override {
    // umask can only be read by setting it: put it straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A umask of 022 gives 0666 & ~022 = 0644.
    return 0666u & ~static_cast<unsigned>(mask);
  }
};

// The installed file system; null means the POSIX one.
TFileSystem* g_current = nullptr;

}  // namespace

// A function-local static, built on first use and shared by every caller.
TFileSystem& PosixFileSystem() {
  static TPosixFileSystem posix;
  return posix;
}

TFileSystem& FileSystem() { return g_current ? *g_current : PosixFileSystem(); }

TFileSystem* SetFileSystem(TFileSystem* fs) {
  // old is the file system in effect, so with none installed the POSIX instance comes back rather
  // than null, and passing it back later restores the same behaviour.
  TFileSystem* old = &FileSystem();
  g_current = fs;
  return old;
}

// ---------------------------------------------------------------------------
// The loops

int TFileSystem::WriteAll(int fd, const void* buffer, std::size_t n, Int64 offset, std::size_t* written) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  int err = 0;
  while (done < n) {
    std::size_t w = 0;
    // Each pass asks for the remainder, and with an offset it writes at offset + done: with offset
    // 100 and a first short write of 40, the next write goes to 140. n == 0 never calls Write.
    err = Write(fd, p + done, n - done, offset < 0 ? -1 : offset + static_cast<Int64>(done), w);
    // A write that succeeds but moves nothing would loop forever, so it becomes EIO.
    if (err == 0 && w == 0) err = EIO;
    if (err != 0) break;
    done += w;
  }
  if (written) *written = done;
  return err;
}

int TFileSystem::ReadFull(int fd, void* buffer, std::size_t n, Int64 offset, std::size_t& got) {
  auto* p = static_cast<char*>(buffer);
  got = 0;
  // Stops early only at a zero read (end of file), returning 0 with got below n; on an error got
  // still holds the bytes read before it.
  while (got < n) {
    std::size_t r = 0;
    const int err = offset < 0 ? Read(fd, p + got, n - got, r)
                               : PRead(fd, p + got, n - got, offset + static_cast<Int64>(got), r);
    if (err != 0) return err;
    if (r == 0) break;
    got += r;
  }
  return 0;
}

int TFileSystem::CopyRange(int in_fd, Int64 offset, std::size_t n, int out_fd) {
  // The buffer is at most 1 MiB and no larger than n, so copying 10 bytes allocates 10, and n == 0
  // allocates nothing and returns 0.
  std::string buf(std::min<std::size_t>(n, std::size_t{1} << 20), '\0');
  while (n > 0) {
    std::size_t got = 0;
    if (const int err = PRead(in_fd, buf.data(), std::min(n, buf.size()), offset, got)) return err;
    if (got == 0) return EIO;
    // Goes to out_fd's current position, through WriteAll's default offset.
    if (const int err = WriteAll(out_fd, buf.data(), got)) return err;
    offset += static_cast<Int64>(got);
    n -= got;
  }
  return 0;
}

int TFileSystem::ReadWholeFile(const std::string& path, std::string& out, Int64 max_bytes) {
  TFileHandle h;
  // The handle closes the descriptor on every return below, errors included.
  if (const int err = h.Open(*this, path, ofRead)) return err;
  TFileStat st;
  if (const int err = FileStatus(h.get(), st)) return err;
  if (st.IsFolder()) return EISDIR;
  // An early refusal on the reported size; since that size may be wrong, the loop below checks
  // again.
  if (st.size > max_bytes) return EFBIG;
  // The size read first; then on to the end, since the size is only a hint
  // (files under /proc say 0, and a file may grow meanwhile).
  std::string data(static_cast<std::size_t>(std::max<Int64>(st.size, 0)), '\0');
  std::size_t got = 0;
  // Offset -1 reads at the position, so the chunk loop continues where ReadFull stopped; a got
  // below the size (the file shrank) trims data.
  if (const int err = ReadFull(h.get(), data.data(), data.size(), -1, got)) return err;
  data.resize(got);
  char chunk[1 << 14];
  for (;;) {
    std::size_t r = 0;
    if (const int err = Read(h.get(), chunk, sizeof chunk, r)) return err;
    if (r == 0) break;
    // Checked before each append: with max_bytes 20000, a /proc file reporting size 0 fails when a
    // second 16 KiB chunk would bring data to 32768.
    if (static_cast<Int64>(data.size() + r) > max_bytes) return EFBIG;
    data.append(chunk, r);
  }
  // out changes only here, after every step has succeeded.
  out.swap(data);
  return 0;
}

int TFileSystem::ReplaceFileContents(const std::string& path, std::string_view bytes) {
  // Construction makes the temporary, and on any early return its destructor removes it, so a
  // failed write leaves the target as it was.
  TReplacement r(path, *this);
  if (r.Error() != 0) return r.Error();
  if (const int err = WriteAll(r.fd(), bytes.data(), bytes.size())) return err;
  // With the default mode, Commit keeps the target's permission bits, or uses NewFileMode() for a
  // new file.
  return r.Commit();
}

// ---------------------------------------------------------------------------
// TFileHandle

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
  if (this != &other) {
    // The old descriptor is closed through the old file system before fs_ is replaced.
    Close();
    fs_ = other.fs_;
    fd_ = other.Release();
  }
  return *this;
}

int TFileHandle::Open(const std::string& path, unsigned flags, unsigned mode) {
  return Open(FileSystem(), path, flags, mode);
}

int TFileHandle::Open(TFileSystem& fs, const std::string& path, unsigned flags, unsigned mode) {
  // The previous descriptor is closed first, so after a failed Open the handle holds nothing; fs_
  // and fd_ change only on success.
  Close();
  int fd = -1;
  const int err = fs.Open(path, flags, mode, fd);
  if (err != 0) return err;
  fs_ = &fs;
  fd_ = fd;
  return 0;
}

int TFileHandle::Close() {
  if (fd_ < 0) return 0;
  // Release marks the handle closed before the close call, so even when close fails the destructor
  // never closes the same number again.
  const int fd = Release();
  return fs().Close(fd);
}

// ---------------------------------------------------------------------------
// TReplacement

TReplacement::TReplacement(const std::string& target, TFileSystem& fs) : fs_(&fs), target_(target) {
  // An empty target fails with ENOENT before any call is made.
  if (target.empty()) {
    error_ = ENOENT;
    return;
  }
  TFileStat st;
  // Links are not followed here, so a link is seen as a link rather than as its target.
  int err = fs.Status(target_, st, false);
  if (err == 0 && st.IsLink()) {
    // Replace the file the link names, and keep the link.
    std::string resolved;
    // RealPath resolves the whole chain; a dangling link fails here, and its error is kept.
    err = fs.RealPath(target_, resolved);
    if (err != 0) {
      error_ = err;
      return;
    }
    target_ = std::move(resolved);
    err = fs.Status(target_, st, false);
  }
  if (err == 0) {
    if (st.IsFolder()) {
      error_ = EISDIR;
      return;
    }
    if (!st.IsRegular()) {
      error_ = EPERM;
      return;
    }
    // Keeps the permission and special bits of the file being replaced, for Commit.
    target_mode_ = st.mode & 07777;
  } else if (err == ENOENT) {
    // A missing target is allowed; the new file will get 0666 less the umask.
    target_mode_ = fs.NewFileMode();
  } else {
    error_ = err;
    return;
  }
  const std::size_t slash = target_.rfind('/');
  // folder keeps its trailing slash so it can be prefixed directly; with no slash, the temporary
  // is made relative to the current folder, beside the target.
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // "." + base + "." + six characters must still be a valid name: a long
  // name is cut (between UTF-8 characters) to leave room.
  constexpr std::size_t kMaxBase = 255 - 8;
  if (base.size() > kMaxBase) {
    // Steps back past UTF-8 continuation bytes (10xxxxxx) so the cut falls at the start of a
    // character: if byte 247 continues a character begun at byte 246, cut becomes 246 and that
    // character is dropped whole. 247 + 8 = 255.
    std::size_t cut = kMaxBase;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  int fd = -1;
  // For target dir/a.txt the prefix is dir/.a.txt., and mkostemp adds six characters.
  error_ = fs.MakeTemporary(folder + "." + base + ".", fd, temp_path_);
  if (error_ == 0) handle_ = TFileHandle(fs, fd);
}

TReplacement::~TReplacement() {
  // temp_path_ is cleared only by a successful Commit, so any other outcome closes and then
  // removes the temporary.
  if (handle_.IsOpen()) handle_.Close();
  if (!temp_path_.empty()) fs_->Unlink(temp_path_);
}

int TReplacement::Commit(int mode) {
  if (error_ != 0) return error_;
  if (!handle_.IsOpen()) return EBADF;
  // An explicit mode is masked to the permission and special bits; -1 uses target_mode_.
  const unsigned bits = mode >= 0 ? static_cast<unsigned>(mode) & 07777 : target_mode_;
  // The steps run in this order so the data and mode are on disk before the name points at the new
  // file. Any failure returns with temp_path_ still set, for the destructor to remove. After a
  // failed close the handle is already closed, so a repeated Commit gives EBADF.
  if (const int err = fs_->ChangeMode(handle_.get(), bits)) return err;
  if (const int err = fs_->Sync(handle_.get())) return err;
  if (const int err = handle_.Close()) return err;
  if (const int err = fs_->Rename(temp_path_, target_)) return err;
  // Cleared so the destructor leaves the renamed file alone.
  temp_path_.clear();
  return 0;
}

// Calls unlink directly, with no std::string and no installed file system in between.
void RemoveFileFromSignalHandler(const char* path) { ::unlink(path); }

}  // namespace cv
