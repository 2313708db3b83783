// The one way the runtime reaches the file system.
//
// TFileSystem is an abstract interface over the system calls for files and
// folders; everything outside the platform layer goes through the current
// instance, FileSystem().  The POSIX implementation is the default; a test
// installs another one (one that fails a chosen call, say) with
// SetFileSystem and puts the old one back afterwards.
//
// Conventions, once for every call:
//   - Paths are the system's byte paths (UTF-8), as SysPath gives them.
//   - A call returns 0 on success or an errno value (ENOENT, EACCES ...);
//     it never throws and never sets errno for the caller to read.
//   - Calls interrupted by a signal are retried inside (EINTR never comes out).
//   - Every descriptor is opened close-on-exec.  Descriptors are plain ints,
//     valid only with the file system that opened them; TFileHandle closes
//     one through that file system.
//
// On top of the primitives sit the few loops every caller would otherwise
// write again: WriteAll (the only loop that pushes bytes out), ReadFull,
// CopyRange, ReadWholeFile, and the safe replacement of a file (TReplacement, and
// ReplaceFileContents for bytes already in memory).
//
// Safe replacement: the new content goes to a uniquely named temporary file
// beside the target (mkostemp, "." + name + ".XXXXXX"), which is given the
// target's permission bits, written, synced to the disk and closed, and only
// then renamed over the target.  A failure at any step removes the
// temporary and leaves the target as it was.  The target must be a regular
// file or not exist; a symbolic link is followed to the file it names (the
// link stays a link), and a folder, device, pipe or dangling link is refused.
// The new content is a new file: other hard links to the old one keep the
// old content, and the owner is whoever replaces it.
//
// Nothing here is thread-safe; the runtime is single-threaded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace cv {

// Flags of TFileSystem::Open; one access mode, or-ed with the others.  The
// access modes are the system's numbers; the others sit in bits no system
// open flag uses, and Open refuses (EINVAL) any bit not named here, so a
// system constant (O_CREAT, O_CLOEXEC ...) passed by mistake fails rather
// than mean something else.
enum TOpenFlags : unsigned {
  ofRead = 0x00,
  ofWrite = 0x01,
  ofReadWrite = 0x02,
  ofAccessMask = 0x03,
  ofCreate = 1u << 24,     // create when missing (with the mode given)
  ofExclusive = 1u << 25,  // with ofCreate: fail with EEXIST when it exists
  ofTruncate = 1u << 26,
  ofAppend = 1u << 27,     // every write goes to the end, atomically
  ofNoFollow = 1u << 28,   // fail (ELOOP) when the last component is a link
  ofFolder = 1u << 29,     // fail (ENOTDIR) unless it is a folder
  ofAnonymous = 1u << 30,  // path is a folder: an unnamed file in it (O_TMPFILE)
  ofNoWait = 1u << 31,     // the open itself never waits (a pipe without a
                           // writer); reads and writes wait as usual
  ofAllFlags = ofAccessMask | 0xFF000000u,
};

enum class TFileKind : Byte { fkOther, fkRegular, fkFolder, fkLink };

// What stat tells of an entry.  `mode` holds the type bits as well as the
// permission bits (st_mode).
struct TFileStat {
  TFileKind kind = TFileKind::fkOther;
  UInt64 device = 0;
  UInt64 inode = 0;
  Int64 size = 0;
  Int64 mtime_sec = 0;
  long mtime_nsec = 0;
  Int64 atime_sec = 0;
  long atime_nsec = 0;
  unsigned mode = 0;
  unsigned owner = 0;  // user id
  bool IsRegular() const { return kind == TFileKind::fkRegular; }
  bool IsFolder() const { return kind == TFileKind::fkFolder; }
  bool IsLink() const { return kind == TFileKind::fkLink; }
};

// One entry of a folder.  The kind is that of the entry itself: a link to a
// folder is fkLink.
struct TFolderItem {
  std::string name;
  TFileKind kind = TFileKind::fkOther;
};

class TFileHandle;

class TFileSystem {
 public:
  virtual ~TFileSystem() = default;

  // Descriptors.
  virtual int Open(const std::string& path, unsigned flags, unsigned mode, int& fd) = 0;
  virtual int Close(int fd) = 0;
  // One transfer of up to n bytes; got == 0 at the end of the file.  Read
  // uses and moves the descriptor's position; PRead reads at offset.
  virtual int Read(int fd, void* buffer, std::size_t n, std::size_t& got) = 0;
  virtual int PRead(int fd, void* buffer, std::size_t n, Int64 offset, std::size_t& got) = 0;
  // One transfer of up to n bytes at offset, or at the descriptor's
  // position when offset < 0.  May write fewer bytes than asked.
  virtual int Write(int fd, const void* buffer, std::size_t n, Int64 offset, std::size_t& wrote) = 0;
  virtual int Truncate(int fd, Int64 size) = 0;
  virtual int Sync(int fd) = 0;
  virtual int FileStatus(int fd, TFileStat& st) = 0;
  virtual int ChangeMode(int fd, unsigned mode) = 0;
  // A new file named prefix + six unique characters, created exclusively
  // with mode 0600 and open for reading and writing; path receives its name.
  virtual int MakeTemporary(const std::string& prefix, int& fd, std::string& path) = 0;

  // Names.
  virtual int Status(const std::string& path, TFileStat& st, bool follow_links = true) = 0;
  // The entry name in the folder open as dir_fd.
  virtual int StatusAt(int dir_fd, const std::string& name, TFileStat& st, bool follow_links) = 0;
  // The entries of a folder other than "." and ".." in the folder's own
  // order.  With dir, the folder stays open there (for StatusAt).
  virtual int ListFolder(const std::string& path, std::vector<TFolderItem>& out, TFileHandle* dir) = 0;
  virtual int ReadLink(const std::string& path, std::string& target) = 0;
  // The absolute path with every link, "." and ".." resolved.
  virtual int RealPath(const std::string& path, std::string& resolved) = 0;
  virtual int Link(const std::string& existing, const std::string& new_name) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // As Rename, but fails with EEXIST rather than replace an existing to.
  virtual int RenameNoReplace(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int MakeFolder(const std::string& path, unsigned mode) = 0;
  virtual int RemoveFolder(const std::string& path) = 0;
  // Sets the last-write time, leaving the last-access time.
  virtual int SetWriteTime(const std::string& path, Int64 sec, long nsec) = 0;
  // Bytes an unprivileged user may still write on the volume holding path.
  virtual int FreeSpace(const std::string& path, UInt64& bytes) = 0;
  // The kind of file system holding path, as the system numbers it (the
  // f_type of statfs: 0x6969 for NFS, 0xFF534D42 for CIFS ...).
  virtual int VolumeType(const std::string& path, UInt64& type) = 0;
  // The process's current folder (absolute).
  virtual int CurrentFolder(std::string& path) = 0;
  // The permission bits a new file gets: 0666 less the process's umask.
  virtual unsigned NewFileMode() = 0;

  // The loops on top.

  // Writes all n bytes (at offset and on, or at the position when
  // offset < 0).  A call that moves nothing counts as EIO.  written, when
  // given, receives how many bytes went out before a failure.
  int WriteAll(int fd, const void* buffer, std::size_t n, Int64 offset = -1,
               std::size_t* written = nullptr);
  // Reads until n bytes or the end of the file; got says how many.
  int ReadFull(int fd, void* buffer, std::size_t n, Int64 offset, std::size_t& got);
  // Copies the n bytes of in_fd from offset on to out_fd, at its position;
  // EIO when in_fd ends before.  The POSIX file system has the kernel copy
  // them where it can; otherwise they go through PRead and WriteAll.
  virtual int CopyRange(int in_fd, Int64 offset, std::size_t n, int out_fd);
  // The whole file; EFBIG when it is larger than max_bytes, EISDIR for a
  // folder.  out is untouched on failure.
  int ReadWholeFile(const std::string& path, std::string& out, Int64 max_bytes);
  // Safe replacement of the file's whole content with bytes (see the top).
  int ReplaceFileContents(const std::string& path, std::string_view bytes);
};

// The file system every caller uses: the POSIX one unless a test has
// installed another.
TFileSystem& FileSystem();
TFileSystem& PosixFileSystem();
// Installs fs (nullptr: the POSIX one again) and returns the one it replaces.
// The caller keeps fs alive while it is installed.
TFileSystem* SetFileSystem(TFileSystem* fs);

// Removes path with the system call itself, bypassing the installed file
// system: the one call that a signal handler may make (async-signal-safe),
// to take away a temporary file before the process ends.
void RemoveFileFromSignalHandler(const char* path);

// An open descriptor, closed on destruction through the file system that
// opened it.
class TFileHandle {
 public:
  TFileHandle() = default;
  TFileHandle(TFileSystem& fs, int fd) : fs_(&fs), fd_(fd) {}
  ~TFileHandle() { Close(); }
  TFileHandle(TFileHandle&& other) noexcept : fs_(other.fs_), fd_(other.Release()) {}
  TFileHandle& operator=(TFileHandle&& other) noexcept;
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  // Opens path on fs (the current file system by default); 0 or an errno.
  int Open(const std::string& path, unsigned flags, unsigned mode = 0666);
  int Open(TFileSystem& fs, const std::string& path, unsigned flags, unsigned mode = 0666);

  bool IsOpen() const { return fd_ >= 0; }
  int get() const { return fd_; }
  TFileSystem& fs() const { return fs_ ? *fs_ : FileSystem(); }
  // Closes now; 0 or the error of close (a late write error, for instance).
  int Close();
  // Hands the descriptor over without closing it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  TFileSystem* fs_ = nullptr;
  int fd_ = -1;
};

// A safe replacement in progress (see the top).  Construction makes the
// temporary file; the caller writes it through fd() (or a stream over it)
// and calls Commit.  Destruction without a successful Commit removes the
// temporary, so the target keeps its old content.
class TReplacement {
 public:
  explicit TReplacement(const std::string& target, TFileSystem& fs = FileSystem());
  ~TReplacement();
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;

  // 0 when the temporary is ready; else why it could not be made (EISDIR,
  // EPERM for a target that is not a regular file, ENOENT for a dangling
  // link, or the error of mkostemp).
  int Error() const { return error_; }
  int fd() const { return handle_.get(); }
  TFileHandle& Handle() { return handle_; }
  TFileSystem& fs() const { return *fs_; }
  // The file that will be replaced (the link's target for a link).
  const std::string& Target() const { return target_; }
  const std::string& TemporaryPath() const { return temp_path_; }

  // Sets the permission bits (the old target's, or NewFileMode() for a new
  // file, unless mode >= 0 gives others), syncs, closes and renames over the
  // target.  0 or the errno of the step that failed.
  int Commit(int mode = -1);

 private:
  TFileSystem* fs_;
  std::string target_;
  std::string temp_path_;
  TFileHandle handle_;
  unsigned target_mode_ = 0;
  int error_ = 0;
};

}  // namespace cv
