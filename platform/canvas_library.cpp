/*
 * Finds and loads the Cairo canvas library once per process, binds its exported entry points, and
 * wraps them as owned TCanvas objects for the public Create functions. Loaded() holds the shared
 * state: each public function calls it first and stops when the entry point it needs is null. A
 * failed load is recorded in the error text and is not retried. Each canvas made here gets
 * ResolveCanvasColour as its colour resolver, and the library is handed WriteFileSafely for its
 * file writes.
 */
#include "platform/canvas_library.h"

#include <cstdlib>
#include <mutex>

#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/utf.h"

namespace cv {

namespace {

using WriteFileFn = int (*)(const char* path, const void* data, std::size_t size);
using CreateFn = TCanvas* (*)(std::int32_t kind, std::int32_t width, std::int32_t height, WriteFileFn writer);
using FreeFn = void (*)(TCanvas* canvas);
using CreateContextFn = TCanvas* (*)();
using SetContextFn = std::int32_t (*)(TCanvas* canvas, void* cr, std::int32_t width, std::int32_t height);

// A null entry point means that feature is unavailable; error stays empty when loading succeeds.
struct Library {
  CreateFn create = nullptr;
  FreeFn free = nullptr;
  CreateContextFn create_context = nullptr;
  SetContextFn set_context = nullptr;
  std::string error;
};

// Rejects a null path, or null data with bytes still to write, with -1; null data with size 0
// passes on as an empty view.
int WriteFileSafely(const char* path, const void* data, std::size_t size) {
  if (path == nullptr || (data == nullptr && size > 0)) return -1;
  return FileSystem().ReplaceFileContents(path, std::string_view(static_cast<const char*>(data), size));
}

const Library& Loaded() {
  static Library lib;
  static std::once_flag once;
  // call_once makes concurrent first callers wait for a single load, and its outcome, good or bad,
  // serves every later call.
  std::call_once(once, [] {
    constexpr char16_t kName[] = u"libCV7CairoCanvas.so";
    void* handle = nullptr;
    // An unset or empty variable is skipped, not tried as a path.
    if (const char* env = std::getenv("CV_CANVAS_LIBRARY"); env != nullptr && *env != '\0')
      handle = LoadLibrary(Utf8ToUtf16(env));
    if (handle == nullptr) handle = LoadLibrary(kName);
    if (handle == nullptr) {
      // From /opt/app/bin/prog the folder is /opt/app/bin and the candidate
      // /opt/app/lib/libCV7CairoCanvas.so; a path with too few slashes yields no candidate.
      string exe = ExecutablePath();
      const std::size_t slash = exe.rfind(u'/');
      if (slash != string::npos) {
        const string dir = exe.substr(0, slash);
        const std::size_t up = dir.rfind(u'/');
        if (up != string::npos) handle = LoadLibrary(dir.substr(0, up) + u"/lib/" + kName);
      }
    }
    if (handle == nullptr) {
      lib.error = "libCV7CairoCanvas.so could not be loaded";
      return;
    }
    lib.create = reinterpret_cast<CreateFn>(GetProcAddress(handle, "CV7CreateCairoCanvas"));
    lib.free = reinterpret_cast<FreeFn>(GetProcAddress(handle, "CV7FreeCairoCanvas"));
    lib.create_context = reinterpret_cast<CreateContextFn>(GetProcAddress(handle, "CV7CreateCairoContextCanvas"));
    lib.set_context = reinterpret_cast<SetContextFn>(GetProcAddress(handle, "CV7SetCairoCanvasContext"));
    // Context canvases are offered only when both context exports are present.
    if (lib.create_context == nullptr || lib.set_context == nullptr) lib.create_context = nullptr;
    // Without both create and free nothing is offered, so CairoCanvasAvailable answers false and
    // the Create functions answer null.
    if (lib.create == nullptr || lib.free == nullptr) {
      lib.create = nullptr;
      lib.error = "libCV7CairoCanvas.so lacks its exports";
    }
    // The library stays loaded for the life of the process: canvases made
    // by it may outlive any one caller.
  });
  return lib;
}

// kind is 0 for an image canvas and 1 for SVG; the result is null when the library or the canvas
// could not be made.
std::unique_ptr<TCanvas> Create(std::int32_t kind, Integer width, Integer height) {
  const Library& lib = Loaded();
  if (lib.create == nullptr) return nullptr;
  TCanvas* canvas = lib.create(kind, width, height, &WriteFileSafely);
  if (canvas != nullptr) canvas->ColourResolver = &ResolveCanvasColour;
  return std::unique_ptr<TCanvas>(canvas);
}

}  // namespace

std::unique_ptr<TCanvas> CreateImageCanvas(Integer width, Integer height) { return Create(0, width, height); }
std::unique_ptr<TCanvas> CreateSvgCanvas(Integer width, Integer height) { return Create(1, width, height); }
std::unique_ptr<TCanvas> CreateContextCanvas() {
  const Library& lib = Loaded();
  if (lib.create == nullptr || lib.create_context == nullptr) return nullptr;
  TCanvas* canvas = lib.create_context();
  if (canvas != nullptr) canvas->ColourResolver = &ResolveCanvasColour;
  return std::unique_ptr<TCanvas>(canvas);
}

bool SetCanvasCairoContext(TCanvas& canvas, void* cairo_context, Integer width, Integer height) {
  const Library& lib = Loaded();
  if (lib.set_context == nullptr) return false;
  // The library's function answers 0 on success; any other value becomes false.
  return lib.set_context(&canvas, cairo_context, width, height) == 0;
}

bool CairoCanvasAvailable() { return Loaded().create != nullptr; }
std::string CairoCanvasLoadError() { return Loaded().error; }

}  // namespace cv
