// Whole reads and writes of a shared record: readers beside a writer, writers
// killed half way, and an undo log that cannot be trusted.
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "settings_library/record_guard.h"
#include "settings_library/shared_region.h"

namespace {

constexpr std::size_t kRecord = 64 * 1024;

std::string Name() {
  static int n = 0;
  return "cvguard-" + std::to_string(getpid()) + "-" + std::to_string(++n);
}

// A region with its guard, attached for this process; removed afterwards.
class Guarded : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = Name();
    map_ = std::make_unique<cv::TMemoryMapFile>(name_, kRecord, cv::RecordGuardAreaSize(kRecord),
                                                cv::PrepareRecordGuardArea);
    ASSERT_TRUE(map_->IsOpen()) << map_->LastError();
    cv::UseRecordGuard(map_->Base(), kRecord, map_.get());
  }
  void TearDown() override {
    static unsigned char private_record[16];
    cv::UseRecordGuard(private_record, sizeof private_record, nullptr);
    map_.reset();
    shm_unlink((cv::SharedObjectName(name_) + ".gate").c_str());
  }
  unsigned char* Rec() const { return static_cast<unsigned char*>(map_->Base()); }
  std::uint32_t Sequence() const {
    std::uint32_t s;
    std::memcpy(&s, map_->CompanionBase(), 4);
    return s;
  }

  // Runs `body` in a child process attached to the same region with a guard
  // of its own; the body ends by killing the child.
  template <class F>
  void InChildKilled(F body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      cv::TMemoryMapFile map(name_, kRecord, cv::RecordGuardAreaSize(kRecord), cv::PrepareRecordGuardArea);
      if (!map.IsOpen()) _exit(3);
      cv::UseRecordGuard(map.Base(), kRecord, &map);
      body(static_cast<unsigned char*>(map.Base()));
      _exit(4);  // the body should not get here
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }

  std::string name_;
  std::unique_ptr<cv::TMemoryMapFile> map_;
};

void Fill(unsigned char* p, std::size_t n, unsigned char v) { std::memset(p, v, n); }

bool AllOf(const unsigned char* p, std::size_t n, unsigned char v) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != v) return false;
  return true;
}

TEST_F(Guarded, AReaderBesideAWriterSeesOnlyWholeWrites) {
  constexpr std::size_t kField = 4096;
  unsigned char* field = Rec() + 1000;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (unsigned char v = 1; !stop.load(); v = static_cast<unsigned char>(v % 250 + 1)) {
      {
        cv::TRecordWrite w(field, kField);
        for (std::size_t i = kField; i-- > 0;) field[i] = v;
      }
      sched_yield();  // room for readers between writes
    }
  });
  // The reader copies slowly, stepping aside half way, so that writes fall
  // inside its copies.
  int torn = 0;
  std::vector<unsigned char> copy(kField);
  for (int i = 0; i < 2000; ++i) {
    cv::ReadWhole([&] {
      for (std::size_t k = 0; k < kField; ++k) {
        copy[k] = static_cast<volatile unsigned char*>(field)[k];
        if (k == kField / 2) sched_yield();
      }
    });
    if (!AllOf(copy.data(), kField, copy[0])) ++torn;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Sequence() % 2, 0u);
}

TEST_F(Guarded, AWriterKilledHalfWayIsUndoneByTheNextComer) {
  struct TCase {
    const char* what;
    std::size_t fields;  // distinct ranges the killed write declares
    std::size_t field_size;
  } cases[] = {
      {"one field", 1, 300},
      {"nested fields", 3, 1000},
      {"more ranges than the log holds one by one", 6000, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t mended = cv::MendedWrites();
    {
      cv::TRecordWrite w;
      Fill(Rec(), kRecord, 0x11);
    }
    const std::size_t stride = c.field_size + 2;
    InChildKilled([&](unsigned char* rec) {
      cv::TRecordWrite outer(rec, c.field_size);
      for (std::size_t f = 0; f < c.fields; ++f) {
        unsigned char* p = rec + f * stride;
        if (f > 0) outer.Also(p, c.field_size);
        Fill(p, c.field_size / 2, 0x77);  // half of each field, then death
      }
      kill(getpid(), SIGKILL);
    });
    // The killed write left its mark ...
    EXPECT_EQ(Sequence() % 2, 1u);
    EXPECT_EQ(Rec()[0], 0x77);
    // ... and the next reader (here) puts the record back as it was.
    std::vector<unsigned char> copy(kRecord);
    cv::CopyWhole(copy.data(), Rec(), kRecord);
    EXPECT_TRUE(AllOf(copy.data(), kRecord, 0x11));
    EXPECT_TRUE(AllOf(Rec(), kRecord, 0x11));
    EXPECT_EQ(Sequence() % 2, 0u);
    EXPECT_EQ(cv::MendedWrites(), mended + 1);
  }
}

TEST_F(Guarded, AWriterKilledAfterItsLastByteLeavesItsWrite) {
  {
    cv::TRecordWrite w(Rec(), 16);
    Fill(Rec(), 16, 0x22);
  }
  InChildKilled([](unsigned char* rec) {
    cv::TRecordWrite w(rec, 16);
    Fill(rec, 16, 0x33);
    // Killed before the write is closed, yet with every byte written: either
    // whole state would do; the undo log gives back the old one.
    kill(getpid(), SIGKILL);
  });
  std::uint8_t copy[16];
  cv::CopyWhole(copy, Rec(), sizeof copy);
  EXPECT_TRUE(AllOf(copy, sizeof copy, 0x22));
}

TEST_F(Guarded, AnUndoLogThatMakesNoSenseIsNotFollowed) {
  Fill(Rec(), kRecord, 0x44);
  struct TCase {
    const char* what;
    std::uint32_t used;
    std::uint32_t offset, length;
  } cases[] = {
      {"count past the log", 0xFFFFFFF0u, 0, 16},
      {"entry past the record", 64, static_cast<std::uint32_t>(kRecord - 4), 16},
      {"entry longer than the log", 64, 0, 0x7FFFFFFF},
      {"huge offset", 64, 0xFFFFFFF0u, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* area = static_cast<unsigned char*>(map_->CompanionBase());
    const std::uint32_t odd = Sequence() | 1;
    std::memcpy(area, &odd, 4);
    std::memcpy(area + 4, &c.used, 4);
    std::memcpy(area + 64, &c.offset, 4);
    std::memcpy(area + 68, &c.length, 4);
    Fill(area + 72, 64, 0x99);
    std::uint8_t copy[32];
    cv::CopyWhole(copy, Rec() + kRecord - 32, sizeof copy);  // mends, without following the entry
    EXPECT_TRUE(AllOf(copy, sizeof copy, 0x44));
    EXPECT_TRUE(AllOf(Rec(), kRecord, 0x44));
    EXPECT_EQ(Sequence() % 2, 0u);
  }
}

TEST(RecordGuardPrivate, WithoutARegionWritesAndReadsStillNest) {
  static unsigned char rec[256];
  cv::UseRecordGuard(rec, sizeof rec, nullptr);
  {
    cv::TRecordWrite outer(rec, 8);
    rec[0] = 5;
    {
      cv::TRecordWrite inner(rec + 100, 8);
      rec[100] = 6;
      EXPECT_EQ(cv::Whole(rec[0]), 5);  // a read inside a write needs no checking
    }
  }
  EXPECT_EQ(cv::Whole(rec[100]), 6);
}

}  // namespace
