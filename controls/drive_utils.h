// Drives on a USB bus.
//
// There are no drive letters here: a drive is a mounted volume, named by its
// mount point (as in files/wingenok_paths.h).  The bus of a drive is the bus
// of the block device behind its mount:
//   - the mount's source must be a device node ("/dev/sdb1", or a link in
//     /dev that resolves to one); the device's name is the node's last part;
//   - /sys/class/block/<device>, resolved, is the device's place in the
//     device tree ("/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/.../block/
//     sdb/sdb1"); the first bus met on the way down decides;
//   - a name /dev/disk/by-id/usb-* that resolves to the device also says USB.
// The codes are the storage bus types of the window system's storage device
// descriptor, so callers that compare with 7 for USB keep working.
//
// Everything is read through the file system of platform/file_system.h,
// below a root folder: "" is the machine itself; a test gives a folder that
// holds a made-up proc/self/mountinfo, sys/ and dev/ (links in it relative,
// as sysfs's own are).  An entry that is missing or cannot be read makes the
// answer 0, never an error.
#pragma once

#include <string>

#include "platform/classes.h"
#include "platform/types.h"

namespace cv {

// Storage bus types (the descriptor's BusType byte).
enum TStorageBusType : Byte {
  BusTypeUnknown = 0x00,
  BusTypeScsi = 0x01,
  BusTypeAtapi = 0x02,
  BusTypeAta = 0x03,
  BusType1394 = 0x04,
  BusTypeSsa = 0x05,
  BusTypeFibre = 0x06,
  BusTypeUsb = 0x07,
  BusTypeRAID = 0x08,
  BusTypeiScsi = 0x09,
  BusTypeSas = 0x0A,
  BusTypeSata = 0x0B,
  BusTypeSd = 0x0C,
  BusTypeMmc = 0x0D,
  BusTypeVirtual = 0x0E,
  BusTypeFileBackedVirtual = 0x0F,
  BusTypeNvme = 0x11,
};

// The folder the mount table, sysfs and /dev are read under ("" for the
// machine).  A trailing "/" is dropped.
void SetDriveInfoRoot(const std::string& root);
const std::string& DriveInfoRoot();

// The bus type of the drive that holds `drive` (a mount point, or any
// absolute path on the volume; "/" is the root volume).  0 when the path is
// not absolute, when its volume has no device node behind it (a network or
// memory file system), or when the device's entries cannot be read.
Byte GetBusType(const string& drive);

// Appends to `list` the mount point of every mounted volume on a USB bus,
// in mount order (a mount hidden by a later one on the same point counts
// once).  Nothing else in the list is touched; with no USB volume the list
// stays as it was.  The list is changed inside one BeginUpdate/EndUpdate.
void GetUsbDrives(TStringList& list);

}  // namespace cv
