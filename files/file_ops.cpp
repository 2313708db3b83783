/*
 * Turns UTF-16 names into system byte paths with SysPath and hands the work to the FileSystem()
 * object; an empty byte path fails each routine before the disk is touched. CopyAFile streams
 * through a replacement file itself, while the other writers leave that to the file system layer.
 */
#include "files/file_ops.h"

#include <memory>

#include "files/file_names.h"
#include "platform/file_system.h"

namespace cv {

TFileFacts FileFacts(const string& name, bool lstat_only) {
  TFileFacts f;
  const std::string p = SysPath(name);
  if (p.empty()) return f;
  // The third argument follows links unless lstat_only; a failure returns a fresh all-zero result,
  // not a half-filled one.
  if (FileSystem().Status(p, f, !lstat_only) != 0) return TFileFacts();
  f.exists = true;
  f.is_dir = f.IsFolder();
  f.is_symlink = f.IsLink();
  return f;
}

bool IsSameFile(const string& a, const string& b) {
  const TFileFacts fa = FileFacts(a), fb = FileFacts(b);
  return fa.exists && fb.exists && fa.device == fb.device && fa.inode == fb.inode;
}

bool CopyAFile(const string& source, const string& target) {
  const std::string src = SysPath(source);
  const std::string dst = SysPath(target);
  if (src.empty() || dst.empty()) return false;
  TFileSystem& fs = FileSystem();
  TFileHandle in;
  if (in.Open(fs, src, ofRead) != 0) return false;
  TFileStat st;
  // Status comes from the open handle, so the file checked is the one being read.
  if (fs.FileStatus(in.get(), st) != 0 || st.IsFolder()) return false;
  TFileStat dt;
  // Comparing device and inode refuses a copy onto the source even through another name or a link.
  if (fs.Status(dst, dt) == 0 && dt.device == st.device && dt.inode == st.inode) return false;
  TReplacement tmp(dst, fs);
  if (tmp.Error() != 0) return false;
  constexpr std::size_t kBlock = 1 << 16;
  std::unique_ptr<char[]> buf(new char[kBlock]);
  for (;;) {
    std::size_t got = 0;
    if (fs.Read(in.get(), buf.get(), kBlock, got) != 0) return false;
    if (got == 0) break;
    if (fs.WriteAll(tmp.fd(), buf.get(), got) != 0) return false;
  }
  // Commit is reached only after every block was written; the mask keeps permission, set-id and
  // sticky bits and drops the file-type bits.
  return tmp.Commit(static_cast<int>(st.mode & 07777)) == 0;
}

bool WriteFileAtomically(const string& name, std::string_view bytes) {
  const std::string dst = SysPath(name);
  return !dst.empty() && FileSystem().ReplaceFileContents(dst, bytes) == 0;
}

bool ReadWholeFile(const string& name, std::string& out, Int64 max_bytes) {
  const std::string p = SysPath(name);
  return !p.empty() && FileSystem().ReadWholeFile(p, out, max_bytes) == 0;
}

bool SetFileWriteTime(const string& name, Int64 sec, long nsec) {
  const std::string p = SysPath(name);
  return !p.empty() && FileSystem().SetWriteTime(p, sec, nsec) == 0;
}

}  // namespace cv
