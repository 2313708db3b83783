#include "settings_library/shared_region.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

int FlockRetry(int fd, int op) {
  int r;
  do {
    r = ::flock(fd, op);
  } while (r != 0 && errno == EINTR);
  return r;
}

// Opens (creating if needed) an object that must be ours and private.  An
// object that is there but not ours to use sets `squatted`.
int OpenPrivateObject(const std::string& object, std::string& error, bool create = true,
                      bool* squatted = nullptr) {
  const int fd = ::shm_open(object.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
  if (fd < 0) {
    // Refused access to a name we would have created: someone else made it.
    if (errno == EACCES && squatted != nullptr) *squatted = true;
    error = "shm_open " + object + ": " + std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = "fstat " + object + ": " + std::strerror(errno);
  } else if (st.st_uid != ::geteuid()) {
    error = object + " belongs to another user";
    if (squatted != nullptr) *squatted = true;
  } else if ((st.st_mode & 077) != 0) {
    error = object + " is open to other users";
    if (squatted != nullptr) *squatted = true;
  } else {
    return fd;
  }
  ::close(fd);
  return -1;
}

int FcntlRetry(int fd, int cmd, struct flock* fl) {
  int r;
  do {
    r = ::fcntl(fd, cmd, fl);
  } while (r != 0 && errno == EINTR);
  return r;
}

// Holds the gate for the lifetime of the object.
// The last holder removes the gate too, while it holds it; so whoever gets
// a gate's lock checks that the name still leads to that gate, and starts
// again when it was removed (or replaced) meanwhile.
class Gate {
 public:
  Gate(const std::string& object, std::string& error, bool create = true, bool* squatted = nullptr)
      : object_(object) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      fd_ = OpenPrivateObject(object, error, create, squatted);
      if (fd_ < 0) return;
      if (FlockRetry(fd_, LOCK_EX) != 0) {
        error = "flock " + object + ": " + std::strerror(errno);
        break;
      }
      if (StillNamed()) return;
      ::close(fd_);
      fd_ = -1;
      if (!create) return;  // gone, and not ours to make again
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (error.empty()) error = "gate " + object + " keeps changing";
  }
  ~Gate() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  bool ok() const { return fd_ >= 0; }
  // Removes the gate's name; only while holding it, as the last holder.
  void Remove() {
    if (fd_ >= 0) ::shm_unlink(object_.c_str());
  }

 private:
  bool StillNamed() const {
    const int again = ::shm_open(object_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (again < 0) return false;
    struct stat a {}, b {};
    const bool same = ::fstat(fd_, &a) == 0 && ::fstat(again, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    ::close(again);
    return same;
  }

  std::string object_;
  int fd_ = -1;
};

// Holders keep a read lock on byte 0 of the region; these are open-file-
// description locks, released by the kernel when the holder's descriptor
// closes, whatever way the process ends.
bool HoldLock(int fd) {
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  return FcntlRetry(fd, F_OFD_SETLK, &fl) == 0;
}


// True when a description other than fd's holds the region.
bool OthersHold(int fd) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;  // unknown: assume so
  return fl.l_type != F_UNLCK;
}

}  // namespace

std::string SharedObjectName(const std::string& name) {
  return "/" + name + ".u" + std::to_string(::geteuid());
}

TMemoryMapFile::TMemoryMapFile(const std::string& name, std::size_t size_wanted, std::size_t companion_size,
                               TPrepareCompanion prepare)
    : name_(name),
      object_(SharedObjectName(name)),
      gate_(object_ + ".gate"),
      companion_(companion_size != 0 ? object_ + ".guard" : std::string()) {
  if (name.empty() || name.find('/') != std::string::npos || size_wanted == 0) {
    Fail("invalid region name or size");
    return;
  }
  Gate gate(gate_, error_, true, &squatted_);
  if (!gate.ok()) return;

  fd_ = OpenPrivateObject(object_, error_, true, &squatted_);
  if (fd_ < 0) return;

  const bool fresh = !OthersHold(fd_);
  if (companion_size != 0 && !OpenCompanion(companion_size, fresh, prepare)) return;
  if (fresh) {
    // Nobody holds the object: whatever it holds is left over from holders
    // that have gone.  Start afresh.  (Attaching is serialised by the gate,
    // so nobody can join between this test and our own hold.)
    if (::ftruncate(fd_, 0) != 0 || ::ftruncate(fd_, static_cast<off_t>(size_wanted)) != 0) {
      Fail("ftruncate");
      return;
    }
    created_ = true;
  }
  if (!HoldLock(fd_)) {
    Fail("fcntl");
    return;
  }

  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    Fail("fstat");
    return;
  }
  if (st.st_size < static_cast<off_t>(size_wanted)) {
    // Made by someone with another idea of the layout: not ours to use.
    Fail("region is smaller than wanted");
    return;
  }
  void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ | PROT_WRITE,
                   MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    Fail("mmap");
    return;
  }
  base_ = p;
  size_ = static_cast<std::size_t>(st.st_size);
}

// Under the gate.  A fresh region gets a fresh companion; otherwise the
// holders' companion is joined (made up to size should it be missing or
// short, as it is when the region's maker had none).
bool TMemoryMapFile::OpenCompanion(std::size_t size, bool fresh, TPrepareCompanion prepare) {
  companion_fd_ = OpenPrivateObject(companion_, error_, true, &squatted_);
  if (companion_fd_ < 0) return Fail("companion");
  struct stat st {};
  if (::fstat(companion_fd_, &st) != 0) return Fail("fstat companion");
  if (fresh && ::ftruncate(companion_fd_, 0) != 0) return Fail("ftruncate companion");
  if ((fresh || st.st_size < static_cast<off_t>(size)) &&
      ::ftruncate(companion_fd_, static_cast<off_t>(size)) != 0)
    return Fail("ftruncate companion");
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, companion_fd_, 0);
  if (p == MAP_FAILED) return Fail("mmap companion");
  companion_base_ = p;
  companion_size_ = size;
  if (prepare != nullptr) prepare(p, size);
  return true;
}

TMemoryMapFile::~TMemoryMapFile() { Close(); }

bool TMemoryMapFile::OtherHoldersPresent() const { return fd_ >= 0 && OthersHold(fd_); }

bool TMemoryMapFile::Fail(const char* what) {
  if (error_.empty()) error_ = std::string(what) + " " + object_ + ": " + std::strerror(errno);
  if (companion_base_ != nullptr) {
    ::munmap(companion_base_, companion_size_);
    companion_base_ = nullptr;
    companion_size_ = 0;
  }
  if (companion_fd_ >= 0) {
    ::close(companion_fd_);
    companion_fd_ = -1;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  return false;
}

void TMemoryMapFile::Close() {
  if (base_ != nullptr) {
    ::munmap(base_, size_);
    base_ = nullptr;
    size_ = 0;
  }
  if (companion_base_ != nullptr) {
    ::munmap(companion_base_, companion_size_);
    companion_base_ = nullptr;
    companion_size_ = 0;
  }
  if (fd_ >= 0) {
    // The gate exists as long as the region does; should someone have removed
    // it, the region's name is left alone rather than a new gate made.
    std::string ignored;
    Gate gate(gate_, ignored, false);
    // The last holder takes the region's name with it, and its companion's.
    if (gate.ok() && !OthersHold(fd_)) {
      ::shm_unlink(object_.c_str());
      if (!companion_.empty()) ::shm_unlink(companion_.c_str());
      gate.Remove();
    }
    if (companion_fd_ >= 0) {
      ::close(companion_fd_);
      companion_fd_ = -1;
    }
    ::close(fd_);
    fd_ = -1;
  }
}

std::size_t TMemoryMapFile::ReadFromMemmap(void* buffer, long index, long count) const {
  if (base_ == nullptr || count < 0 || index < 0) return 0;
  if (static_cast<std::size_t>(index) >= size_) return 0;
  const std::size_t available = size_ - static_cast<std::size_t>(index);
  const std::size_t n = std::min(static_cast<std::size_t>(count), available);
  std::memcpy(buffer, static_cast<const char*>(base_) + index, n);
  return n;
}

bool TMemoryMapFile::WriteToMemmap(const void* buffer, long index, long count) {
  if (base_ == nullptr || index < 0 || count < 0) return false;
  const std::size_t i = static_cast<std::size_t>(index), n = static_cast<std::size_t>(count);
  if (i > size_ || n > size_ - i) return false;
  std::memcpy(static_cast<char*>(base_) + i, buffer, n);
  return true;
}

}  // namespace cv
