// Drive bus types and USB drives, read from a made-up machine: a folder that
// holds proc/self/mountinfo, sys/devices with sys/class/block links, and dev
// with /dev/disk/by-id links, laid out as the kernel lays them out.  No test
// depends on the machine having (or not having) a USB drive.
#include "controls/drive_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classes.h"
#include "platform/utf.h"
#include "tests/faulty_file_system.h"
#include "tests/test_support.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// One mountinfo line: id parent major:minor root mount-point options - type source super-options.
std::string MountLine(int id, const std::string& point, const std::string& type, const std::string& source) {
  return std::to_string(id) + " 1 8:" + std::to_string(id) + " / " + point + " rw,relatime shared:1 - " + type + " " +
         source + " rw\n";
}

class FakeMachine {
 public:
  FakeMachine() { EXPECT_TRUE(dir_.ok()); }
  ~FakeMachine() { SetDriveInfoRoot(""); }

  const std::string& root() const { return dir_.path(); }

  void Mounts(const std::string& text) {
    fs::create_directories(root() + "/proc/self");
    WriteFile(root() + "/proc/self/mountinfo", text);
  }
  // A block device at `device_path` below sys/devices, with its
  // sys/class/block link (relative, as sysfs's) and its node in dev.
  void Device(const std::string& name, const std::string& device_path) {
    const std::string place = root() + "/sys/devices/" + device_path + "/" + name;
    fs::create_directories(place);
    fs::create_directories(root() + "/sys/class/block");
    fs::create_symlink("../../devices/" + device_path + "/" + name, root() + "/sys/class/block/" + name);
    Node(name);
  }
  void Node(const std::string& name) {
    fs::create_directories(root() + "/dev");
    WriteFile(root() + "/dev/" + name, "");
  }
  void ById(const std::string& link, const std::string& name) {
    fs::create_directories(root() + "/dev/disk/by-id");
    fs::create_symlink("../../" + name, root() + "/dev/disk/by-id/" + link);
  }
  void Use() { SetDriveInfoRoot(root() + "/"); }

 private:
  ScratchDir dir_{"cvdrives"};
};

constexpr const char* kUsbPath = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
constexpr const char* kSataPath = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
constexpr const char* kScsiPath = "pci0000:00/0000:00:10.0/host2/target2:0:0/2:0:0:0/block/sdc";
constexpr const char* kNvmePath = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1";
constexpr const char* kMmcPath = "pci0000:00/0000:00:1e.6/mmc_host/mmc0/mmc0:0001/block/mmcblk0";

// A machine with one of each kind.
void Furnish(FakeMachine& m) {
  m.Device("sda2", kSataPath);
  m.Device("sda3", kSataPath);
  m.Device("sdb1", kUsbPath);
  m.Device("sdc1", kScsiPath);  // a USB stick behind a SCSI host, known by its by-id name
  m.ById("usb-Kingston_DataTraveler_0000-0:0-part1", "sdc1");
  m.ById("ata-Samsung_SSD_860-part2", "sda2");
  m.Device("nvme0n1p1", kNvmePath);
  m.Device("mmcblk0p1", kMmcPath);
  m.Device("loop0", "virtual/block");
  m.Node("sdd1");  // a node whose device has no sysfs entry
  m.Mounts(MountLine(21, "/", "ext4", "/dev/sda2") + MountLine(22, "/proc", "proc", "proc") +
           MountLine(23, "/media/usb", "vfat", "/dev/sdb1") + MountLine(24, "/boot/efi", "vfat", "/dev/nvme0n1p1") +
           MountLine(25, "/media/stick", "exfat", "/dev/sdc1") + MountLine(26, "/mnt/net", "nfs4", "server:/export") +
           MountLine(27, "/snap/core", "squashfs", "/dev/loop0") + MountLine(28, "/media/card", "vfat", "/dev/mmcblk0p1") +
           MountLine(29, "/media/gone", "vfat", "/dev/sdd1") + MountLine(30, "/media/two", "vfat", "/dev/sdb1") +
           MountLine(31, "/media/two", "ext4", "/dev/sda3") + MountLine(32, "/media/odd\\040name", "vfat", "/dev/sdb1") +
           MountLine(33, "/media/escape", "vfat", "/dev/../etc/passwd"));
}

TEST(DriveUtils, BusTypesOfAMadeUpMachine) {
  FakeMachine m;
  Furnish(m);
  m.Use();
  struct Case {
    const char16_t* drive;
    Byte bus;
  } const cases[] = {
      {u"/", BusTypeSata},
      {u"/home/user/texts", BusTypeSata},  // a path on the root volume
      {u"/media/usb", BusTypeUsb},
      {u"/media/usb/", BusTypeUsb},
      {u"/media/usb/corpus/a.txt", BusTypeUsb},
      {u"/media/usbother", BusTypeSata},  // not below /media/usb
      {u"/media/stick", BusTypeUsb},      // by its /dev/disk/by-id name
      {u"/boot/efi", BusTypeNvme},
      {u"/media/card", BusTypeSd},
      {u"/snap/core", BusTypeFileBackedVirtual},
      {u"/mnt/net", BusTypeUnknown},      // no device node behind it
      {u"/proc", BusTypeUnknown},
      {u"/media/gone", BusTypeUnknown},   // no sysfs entry
      {u"/media/two", BusTypeSata},       // the later mount hides the USB one
      {u"/media/odd name", BusTypeUsb},   // mountinfo's octal escape
      {u"/media/escape", BusTypeUnknown}, // a source that leaves /dev
      {u"media/usb", BusTypeUnknown},     // not absolute
      {u"", BusTypeUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(GetBusType(c.drive), c.bus) << Utf16ToUtf8(c.drive);
}

TEST(DriveUtils, UsbDrivesAreAppendedInMountOrder) {
  FakeMachine m;
  Furnish(m);
  m.Use();
  TStringList list;
  list.Add(u"kept");
  GetUsbDrives(list);
  EXPECT_EQ(Utf16ToUtf8(list.CommaText()), "kept,/media/usb,/media/stick,\"/media/odd name\"");
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(DriveUtils, NoUsbOrNothingReadableLeavesTheListAlone) {
  FakeMachine m;
  m.Device("sda2", kSataPath);
  m.Device("nvme0n1p1", kNvmePath);
  m.Node("sdd1");
  m.Mounts(MountLine(21, "/", "ext4", "/dev/sda2") + MountLine(24, "/boot/efi", "vfat", "/dev/nvme0n1p1") +
           MountLine(29, "/media/empty_reader", "vfat", "/dev/sdd1") + "garbage line\n\n");
  m.Use();
  TStringList list;
  list.Add(u"a");
  list.Add(u"b");
  GetUsbDrives(list);
  EXPECT_EQ(Utf16ToUtf8(list.CommaText()), "a,b");
  EXPECT_EQ(GetBusType(u"/media/empty_reader"), BusTypeUnknown);

  // A root without a mount table.
  SetDriveInfoRoot(m.root() + "/nowhere");
  GetUsbDrives(list);
  EXPECT_EQ(Utf16ToUtf8(list.CommaText()), "a,b");
  EXPECT_EQ(GetBusType(u"/"), BusTypeUnknown);
}

TEST(DriveUtils, FailingReadsGiveZero) {
  FakeMachine m;
  Furnish(m);
  m.Use();
  struct Case {
    const char* call;
    int err;
  } const cases[] = {{"Open", EACCES}, {"Read", EIO}, {"RealPath", EACCES}};
  for (const Case& c : cases) {
    testing_support::TFaultyFileSystem faulty;
    faulty.Fail(c.call, c.err);
    EXPECT_EQ(GetBusType(u"/media/usb"), BusTypeUnknown) << c.call;
    TStringList list;
    GetUsbDrives(list);
    EXPECT_EQ(list.Count(), 0) << c.call;
  }
  // And all is well again.
  EXPECT_EQ(GetBusType(u"/media/usb"), BusTypeUsb);
}

TEST(DriveUtils, TheMachineItselfIsAskedWithoutHarm) {
  SetDriveInfoRoot("");
  EXPECT_EQ(DriveInfoRoot(), "");
  const Byte bus = GetBusType(u"/");
  EXPECT_LE(bus, 0x20);
  TStringList list;
  list.Add(u"first");
  GetUsbDrives(list);
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), u"first");
  for (Integer i = 1; i < list.Count(); ++i) EXPECT_EQ(GetBusType(list.Strings(i)), BusTypeUsb);
}

}  // namespace
}  // namespace cv
