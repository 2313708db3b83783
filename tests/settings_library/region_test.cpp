// The shared region class on its own: sizes, bounds and holders.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "settings_library/shared_region.h"

namespace {

std::string Name() {
  static int n = 0;
  return "cvregion-" + std::to_string(getpid()) + "-" + std::to_string(++n);
}

void Unlink(const std::string& name) {
  shm_unlink(cv::SharedObjectName(name).c_str());
  shm_unlink((cv::SharedObjectName(name) + ".gate").c_str());
  shm_unlink((cv::SharedObjectName(name) + ".guard").c_str());
}

TEST(SharedRegion, ReadsAndWritesStayInsideTheView) {
  const std::string name = Name();
  {
    cv::TMemoryMapFile map(name, 64);
    ASSERT_TRUE(map.IsOpen()) << map.LastError();
    EXPECT_TRUE(map.Created());
    EXPECT_EQ(map.MapSize(), 64u);
    const char data[] = "0123456789";
    EXPECT_TRUE(map.WriteToMemmap(data, 54, 10));
    EXPECT_FALSE(map.WriteToMemmap(data, 55, 10));  // one byte past the end
    EXPECT_FALSE(map.WriteToMemmap(data, -1, 1));
    char buf[16] = {};
    EXPECT_EQ(map.ReadFromMemmap(buf, 62, 10), 2u);  // only what is there
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(map.ReadFromMemmap(buf, 64, 10), 0u);
    EXPECT_EQ(map.ReadFromMemmap(buf, 0, -1), 0u);
  }
  Unlink(name);
}

TEST(SharedRegion, ALaterOpenerSharesTheCreatorsRegion) {
  const std::string name = Name();
  {
    cv::TMemoryMapFile first(name, 128);
    ASSERT_TRUE(first.IsOpen());
    EXPECT_FALSE(first.OtherHoldersPresent());
    std::memset(first.Base(), 0x5A, 128);
    {
      cv::TMemoryMapFile second(name, 16);  // keeps the creator's size
      ASSERT_TRUE(second.IsOpen());
      EXPECT_FALSE(second.Created());
      EXPECT_EQ(second.MapSize(), 128u);
      EXPECT_EQ(static_cast<unsigned char*>(second.Base())[127], 0x5A);
      EXPECT_TRUE(first.OtherHoldersPresent());
      cv::TMemoryMapFile bigger(name, 256);  // wants more than exists: refused
      EXPECT_FALSE(bigger.IsOpen());
      EXPECT_EQ(bigger.Base(), nullptr);
    }
    EXPECT_FALSE(first.OtherHoldersPresent());
  }
  // The last holder took the region with it: a new one starts at zero.
  cv::TMemoryMapFile again(name, 128);
  ASSERT_TRUE(again.IsOpen());
  EXPECT_TRUE(again.Created());
  EXPECT_EQ(static_cast<unsigned char*>(again.Base())[127], 0);
  again.Close();
  Unlink(name);
}

bool Exists(const std::string& object) {
  const int fd = shm_open(object.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

int g_prepared = 0;
void CountPreparation(void* view, std::size_t size) {
  ++g_prepared;
  auto* p = static_cast<unsigned char*>(view);
  if (p[0] == 0) p[0] = 1;  // marks it prepared, as a real preparation would
  p[size - 1] = 0x7E;
}

TEST(SharedRegion, TheCompanionLivesAndGoesWithTheRegion) {
  const std::string name = Name();
  const std::string companion = cv::SharedObjectName(name) + ".guard";
  g_prepared = 0;
  {
    cv::TMemoryMapFile first(name, 64, 4096, CountPreparation);
    ASSERT_TRUE(first.IsOpen()) << first.LastError();
    ASSERT_EQ(first.CompanionSize(), 4096u);
    auto* c = static_cast<unsigned char*>(first.CompanionBase());
    EXPECT_EQ(c[0], 1);
    EXPECT_EQ(g_prepared, 1);
    c[100] = 0x55;
    {
      cv::TMemoryMapFile second(name, 64, 4096, CountPreparation);  // joins: same companion
      ASSERT_TRUE(second.IsOpen());
      EXPECT_EQ(static_cast<unsigned char*>(second.CompanionBase())[100], 0x55);
      EXPECT_EQ(g_prepared, 2);
    }
    EXPECT_TRUE(Exists(companion));
  }
  EXPECT_FALSE(Exists(companion));  // the last holder took it along
  EXPECT_FALSE(Exists(cv::SharedObjectName(name) + ".gate"));  // and the gate
  // Left over by holders that died: a fresh region brings a fresh companion.
  const int fd = shm_open(companion.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 4096), 0);
  ASSERT_EQ(pwrite(fd, "x", 1, 100), 1);
  close(fd);
  {
    cv::TMemoryMapFile again(name, 64, 4096, CountPreparation);
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(static_cast<unsigned char*>(again.CompanionBase())[100], 0);
  }
  Unlink(name);
}

TEST(SharedRegion, NamesThatAreNotOursAreRefusedAsSquatted) {
  struct TCase {
    const char* what;
    std::string suffix;  // which name is taken: the region, its gate or its companion
  } cases[] = {{"region", ""}, {"gate", ".gate"}, {"companion", ".guard"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = Name();
    const std::string object = cv::SharedObjectName(name) + c.suffix;
    const int fd = shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchmod(fd, 0666), 0);  // open to everyone: not ours to trust
    cv::TMemoryMapFile map(name, 64, 4096);
    EXPECT_FALSE(map.IsOpen());
    EXPECT_TRUE(map.Squatted()) << map.LastError();
    close(fd);
    Unlink(name);
  }
  // A plain failure is no squatting.
  cv::TMemoryMapFile bad("", 16);
  EXPECT_FALSE(bad.Squatted());
}

TEST(SharedRegion, BadNamesAreRefused) {
  for (const char* bad : {"", "a/b"}) {
    cv::TMemoryMapFile map(bad, 16);
    EXPECT_FALSE(map.IsOpen());
  }
}

}  // namespace
