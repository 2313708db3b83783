#include "settings_library/cairn_share.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/logging_utilities.h"
#include "core/my_types_mini.h"
#include "platform/utf.h"
#include "settings_library/record_guard.h"
#include "settings_library/shared_region.h"

namespace cv {

namespace {

alignas(8) TCairnSettingsRec g_private_rec;
std::unique_ptr<TMemoryMapFile> g_fixedmap;
bool g_failure_logged = false;
string g_failure_notice;  // waiting for the log to be switched on

void UsePrivateRecord() {
  UseRecordGuard(&g_private_rec, sizeof g_private_rec, nullptr);
  std::memset(static_cast<void*>(&g_private_rec), 0, sizeof g_private_rec);
  g_cairn_rec = &g_private_rec;
}

// Library unload: release the hold (the last holder removes the region).
struct Unloader {
  ~Unloader() {
    try {
      if (keeping_log) AddToLogFile(u"unloading cairnShareUnit1");
      if (g_fixedmap && keeping_log) AddToLogFile(u"closing cairn share, ", false);
    } catch (...) {
    }
    CairnCloseSharing();
  }
};
Unloader g_unloader;

}  // namespace

TCairnSettingsRec* g_cairn_rec = &g_private_rec;
bool g_squatted = false;

std::string CairnRegionName() {
  const char* env = std::getenv("CV_SETTINGS_REGION");
  if (env != nullptr && *env != '\0') return env;
  return "cairn_compartilhar" + Utf16ToUtf8(CurrentCVMajorVersion100Str()) + "fixed";
}

void CairnSetupSharing() {
  CairnCloseSharing();
  // The companion holds the write lock and undo log that keep every read of
  // the record whole (record_guard.h).
  auto map = std::make_unique<TMemoryMapFile>(CairnRegionName(), sizeof(TCairnSettingsRec),
                                              RecordGuardAreaSize(sizeof(TCairnSettingsRec)),
                                              PrepareRecordGuardArea);
  if (map->IsOpen()) {
    g_cairn_rec = static_cast<TCairnSettingsRec*>(map->Base());
    UseRecordGuard(map->Base(), sizeof(TCairnSettingsRec), map.get());
    g_fixedmap = std::move(map);
    g_squatted = false;
    return;
  }
  UsePrivateRecord();
  g_squatted = map->Squatted();
  if (!g_failure_logged) {
    // Once per process; should the log be off now, the line waits until the
    // log is switched on.
    g_failure_logged = true;
    g_failure_notice = g_squatted ? u"settings region is taken by another user, using private settings: "
                                  : u"settings region unavailable, using private settings: ";
    g_failure_notice += Utf8ToUtf16(map->LastError());
    CairnWritePendingNotice();
  }
}

void CairnWritePendingNotice() {
  if (g_failure_notice.empty() || !keeping_log) return;
  AddToLogFile(g_failure_notice);
  g_failure_notice.clear();
}

void CairnCloseSharing() {
  if (!g_fixedmap) return;
  // Point away from the view before it goes.
  g_cairn_rec = &g_private_rec;
  UseRecordGuard(&g_private_rec, sizeof g_private_rec, nullptr);
  g_fixedmap.reset();
}

bool CairnSharingActive() { return static_cast<bool>(g_fixedmap); }

bool CairnOtherHoldersPresent() { return g_fixedmap && g_fixedmap->OtherHoldersPresent(); }

}  // namespace cv
