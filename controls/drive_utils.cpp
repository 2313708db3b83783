#include "controls/drive_utils.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "files/file_names.h"
#include "files/wingenok_paths.h"
#include "platform/file_system.h"

namespace cv {

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

constexpr Int64 kMountInfoLimit = 16 << 20;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The root with its links resolved, as the resolved paths below it are
// compared with it.
std::string ResolvedRoot() {
  if (Root().empty()) return {};
  std::string resolved;
  return FileSystem().RealPath(Root(), resolved) == 0 ? resolved : Root();
}

// "abc7..." with a digit right after the prefix.
bool PrefixThenDigit(std::string_view part, std::string_view prefix) {
  return StartsWith(part, prefix) && part.size() > prefix.size() && part[prefix.size()] >= '0' &&
         part[prefix.size()] <= '9';
}

std::string LastPart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The volumes of the mount table under the root, a mount hidden by a later
// one on the same point listed once, at its later place.
std::vector<TMountInfo> Mounts() {
  std::string text;
  if (FileSystem().ReadWholeFile(Root() + "/proc/self/mountinfo", text, kMountInfoLimit) != 0) return {};
  std::vector<TMountInfo> out;
  for (TMountInfo& m : ParseMountInfo(text)) {
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const TMountInfo& o) { return o.mount_point == m.mount_point; }),
              out.end());
    out.push_back(std::move(m));
  }
  return out;
}

// The device name behind a mount's source ("/dev/sdb1" -> "sdb1"; a link
// such as /dev/mapper/x or /dev/disk/by-uuid/y -> the node it names); empty
// when the source is no device node.
std::string DeviceOf(const TMountInfo& m) {
  const std::string source = SysPath(m.source);
  if (!StartsWith(source, "/dev/")) return {};
  const std::string dev_folder = ResolvedRoot() + "/dev/";
  std::string resolved;
  std::string name;
  if (FileSystem().RealPath(Root() + source, resolved) == 0) {
    // A link that leaves /dev names nothing we can ask about.
    if (!StartsWith(resolved, dev_folder)) return {};
    name = LastPart(resolved);
  } else {
    name = LastPart(source);
  }
  if (name.empty() || name == "." || name == "..") return {};
  return name;
}

Byte BusOfDevicePath(std::string_view path, std::string_view device) {
  // path: the resolved sysfs place below /sys/devices, parts separated by '/'.
  std::size_t at = 0;
  bool virtual_tree = false;
  bool first = true;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    if (first && part == "virtual") virtual_tree = true;
    first = false;
    if (PrefixThenDigit(part, "usb")) return BusTypeUsb;
    if (PrefixThenDigit(part, "ata")) return BusTypeSata;
    if (StartsWith(part, "nvme")) return BusTypeNvme;
    if (part == "mmc_host" || PrefixThenDigit(part, "mmc")) return BusTypeSd;
    if (PrefixThenDigit(part, "virtio")) return BusTypeVirtual;
    if (PrefixThenDigit(part, "host")) return BusTypeScsi;
  }
  if (virtual_tree) {
    if (StartsWith(device, "loop")) return BusTypeFileBackedVirtual;
    if (PrefixThenDigit(device, "md")) return BusTypeRAID;
    return BusTypeVirtual;
  }
  return BusTypeUnknown;
}

// A /dev/disk/by-id/usb-* name that resolves to the device.
bool NamedUsbById(const std::string& device) {
  const std::string folder = Root() + "/dev/disk/by-id";
  std::vector<TFolderItem> items;
  if (FileSystem().ListFolder(folder, items, nullptr) != 0) return false;
  for (const TFolderItem& item : items) {
    if (!StartsWith(item.name, "usb-")) continue;
    std::string resolved;
    if (FileSystem().RealPath(folder + "/" + item.name, resolved) != 0) continue;
    if (StartsWith(resolved, ResolvedRoot() + "/dev/") && LastPart(resolved) == device) return true;
  }
  return false;
}

Byte BusTypeOfMount(const TMountInfo& m) {
  const std::string device = DeviceOf(m);
  if (device.empty()) return BusTypeUnknown;
  if (NamedUsbById(device)) return BusTypeUsb;
  std::string resolved;
  if (FileSystem().RealPath(Root() + "/sys/class/block/" + device, resolved) != 0) return BusTypeUnknown;
  const std::string devices = ResolvedRoot() + "/sys/devices/";
  if (!StartsWith(resolved, devices)) return BusTypeUnknown;
  return BusOfDevicePath(std::string_view(resolved).substr(devices.size()), device);
}

bool Above(const string& mount_point, const string& path) {
  if (mount_point == u"/") return true;
  return path == mount_point ||
         (path.size() > mount_point.size() && path.compare(0, mount_point.size(), mount_point) == 0 &&
          path[mount_point.size()] == u'/');
}

}  // namespace

void SetDriveInfoRoot(const std::string& root) {
  std::string r = root;
  while (!r.empty() && r.back() == '/') r.pop_back();
  Root() = r;
}

const std::string& DriveInfoRoot() { return Root(); }

Byte GetBusType(const string& drive) {
  if (drive.empty() || drive[0] != u'/') return BusTypeUnknown;
  string path = drive;
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  const TMountInfo* best = nullptr;
  const std::vector<TMountInfo> mounts = Mounts();
  for (const TMountInfo& m : mounts)
    if (Above(m.mount_point, path) && (best == nullptr || m.mount_point.size() >= best->mount_point.size()))
      best = &m;
  return best == nullptr ? static_cast<Byte>(BusTypeUnknown) : BusTypeOfMount(*best);
}

void GetUsbDrives(TStringList& list) {
  list.BeginUpdate();
  for (const TMountInfo& m : Mounts())
    if (BusTypeOfMount(m) == BusTypeUsb) list.Add(m.mount_point);
  list.EndUpdate();
}

}  // namespace cv
