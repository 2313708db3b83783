// A file system for tests that passes every call on to the POSIX one, but
// fails the calls it is told to fail, and can hand out writes a few bytes at
// a time.  Installed for the life of the object:
//
//   TFaultyFileSystem fs;
//   fs.Fail("Sync", EIO);          // every Sync from now on
//   fs.Fail("Write", ENOSPC, 3);   // the third Write only
//
// Calls(name) counts the calls made so far.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace cv::testing_support {

class TFaultyFileSystem : public TFileSystem {
 public:
  TFaultyFileSystem() : real_(PosixFileSystem()) { old_ = SetFileSystem(this); }
  ~TFaultyFileSystem() override { SetFileSystem(old_ == this ? nullptr : old_); }
  TFaultyFileSystem(const TFaultyFileSystem&) = delete;
  TFaultyFileSystem& operator=(const TFaultyFileSystem&) = delete;

  // Fails call `name` with err: its nth call from now (1 = the next one), or
  // every call when nth is 0.
  void Fail(const std::string& name, int err, int nth = 0) {
    faults_[name] = Fault{err, nth, Calls(name)};
  }
  void Clear() { faults_.clear(); }
  // Write and PRead move at most this many bytes a call (0: no limit).
  void SetMaxTransfer(std::size_t n) { max_transfer_ = n; }
  int Calls(const std::string& name) const {
    const auto it = calls_.find(name);
    return it == calls_.end() ? 0 : it->second;
  }

  int Open(const std::string& path, unsigned flags, unsigned mode, int& fd) override {
    if (int e = Hit("Open")) return e;
    return real_.Open(path, flags, mode, fd);
  }
  int Close(int fd) override {
    if (int e = Hit("Close")) {
      real_.Close(fd);  // a failed close still releases the descriptor
      return e;
    }
    return real_.Close(fd);
  }
  int Read(int fd, void* buffer, std::size_t n, std::size_t& got) override {
    got = 0;
    if (int e = Hit("Read")) return e;
    return real_.Read(fd, buffer, Limit(n), got);
  }
  int PRead(int fd, void* buffer, std::size_t n, Int64 offset, std::size_t& got) override {
    got = 0;
    if (int e = Hit("PRead")) return e;
    return real_.PRead(fd, buffer, Limit(n), offset, got);
  }
  int Write(int fd, const void* buffer, std::size_t n, Int64 offset, std::size_t& wrote) override {
    wrote = 0;
    if (int e = Hit("Write")) return e;
    return real_.Write(fd, buffer, Limit(n), offset, wrote);
  }
  int Truncate(int fd, Int64 size) override {
    if (int e = Hit("Truncate")) return e;
    return real_.Truncate(fd, size);
  }
  int Sync(int fd) override {
    if (int e = Hit("Sync")) return e;
    return real_.Sync(fd);
  }
  int FileStatus(int fd, TFileStat& st) override {
    if (int e = Hit("FileStatus")) return e;
    return real_.FileStatus(fd, st);
  }
  int ChangeMode(int fd, unsigned mode) override {
    if (int e = Hit("ChangeMode")) return e;
    return real_.ChangeMode(fd, mode);
  }
  int MakeTemporary(const std::string& prefix, int& fd, std::string& path) override {
    if (int e = Hit("MakeTemporary")) return e;
    return real_.MakeTemporary(prefix, fd, path);
  }
  int Status(const std::string& path, TFileStat& st, bool follow_links) override {
    if (int e = Hit("Status")) return e;
    return real_.Status(path, st, follow_links);
  }
  int StatusAt(int dir_fd, const std::string& name, TFileStat& st, bool follow_links) override {
    if (int e = Hit("StatusAt")) return e;
    return real_.StatusAt(dir_fd, name, st, follow_links);
  }
  int ListFolder(const std::string& path, std::vector<TFolderItem>& out, TFileHandle* dir) override {
    if (int e = Hit("ListFolder")) return e;
    const int err = real_.ListFolder(path, out, dir);
    // Hand the kept folder over to this file system, which closes it.
    if (err == 0 && dir != nullptr && dir->IsOpen()) *dir = TFileHandle(*this, dir->Release());
    return err;
  }
  int ReadLink(const std::string& path, std::string& target) override {
    if (int e = Hit("ReadLink")) return e;
    return real_.ReadLink(path, target);
  }
  int RealPath(const std::string& path, std::string& resolved) override {
    if (int e = Hit("RealPath")) return e;
    return real_.RealPath(path, resolved);
  }
  int Link(const std::string& existing, const std::string& new_name) override {
    if (int e = Hit("Link")) return e;
    return real_.Link(existing, new_name);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (int e = Hit("Rename")) return e;
    return real_.Rename(from, to);
  }
  int RenameNoReplace(const std::string& from, const std::string& to) override {
    if (int e = Hit("RenameNoReplace")) return e;
    return real_.RenameNoReplace(from, to);
  }
  int Unlink(const std::string& path) override {
    if (int e = Hit("Unlink")) return e;
    return real_.Unlink(path);
  }
  int MakeFolder(const std::string& path, unsigned mode) override {
    if (int e = Hit("MakeFolder")) return e;
    return real_.MakeFolder(path, mode);
  }
  int RemoveFolder(const std::string& path) override {
    if (int e = Hit("RemoveFolder")) return e;
    return real_.RemoveFolder(path);
  }
  int SetWriteTime(const std::string& path, Int64 sec, long nsec) override {
    if (int e = Hit("SetWriteTime")) return e;
    return real_.SetWriteTime(path, sec, nsec);
  }
  int FreeSpace(const std::string& path, UInt64& bytes) override {
    if (int e = Hit("FreeSpace")) return e;
    return real_.FreeSpace(path, bytes);
  }
  int VolumeType(const std::string& path, UInt64& type) override {
    if (int e = Hit("VolumeType")) return e;
    return real_.VolumeType(path, type);
  }
  int CurrentFolder(std::string& path) override {
    if (int e = Hit("CurrentFolder")) return e;
    return real_.CurrentFolder(path);
  }
  unsigned NewFileMode() override { return real_.NewFileMode(); }

 private:
  struct Fault {
    int err;
    int nth;
    int calls_before;
  };

  int Hit(const std::string& name) {
    const int n = ++calls_[name];
    const auto it = faults_.find(name);
    if (it == faults_.end()) return 0;
    const Fault& f = it->second;
    return f.nth == 0 || n - f.calls_before == f.nth ? f.err : 0;
  }
  std::size_t Limit(std::size_t n) const { return max_transfer_ != 0 && n > max_transfer_ ? max_transfer_ : n; }

  TFileSystem& real_;
  TFileSystem* old_ = nullptr;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> calls_;
  std::size_t max_transfer_ = 0;
};

}  // namespace cv::testing_support
