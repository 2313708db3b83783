// The Cairo and Pango canvas, loaded on demand from libCV7CairoCanvas.so.
//
// The library is looked for, in order: the path in the environment variable
// CV_CANVAS_LIBRARY; the library search path; the "lib" folder beside the
// running executable's folder.  It is loaded once; when it cannot be loaded
// (no library, no Cairo on the system) the Create functions answer null and
// the caller falls back to measuring without painting (the recording
// canvas).  The canvases write their files through the platform's safe
// replacement (platform/file_system.h).
#pragma once

#include <memory>
#include <string>

#include "platform/canvas.h"

namespace cv {

// An image canvas of width x height pixels, white, saved as PNG.
std::unique_ptr<TCanvas> CreateImageCanvas(Integer width, Integer height);
// An SVG canvas of width x height pixels; SaveToFile writes it once.
std::unique_ptr<TCanvas> CreateSvgCanvas(Integer width, Integer height);
// A canvas that paints on Cairo contexts others own (a toolkit's paint
// callback).  It is made once and kept, so that its fonts and laid-out
// texts serve paint after paint; SetCanvasCairoContext points it at each
// paint's context (a cairo_t*, held until the next call) and size, and null
// lets the context go.  Without a context it paints on a private pixel and
// can still measure.  It saves no file and copies no pixels out.
std::unique_ptr<TCanvas> CreateContextCanvas();
// False for a canvas not made by CreateContextCanvas or a context in error.
bool SetCanvasCairoContext(TCanvas& canvas, void* cairo_context, Integer width, Integer height);
// Whether the library could be loaded; why not, when it could not.
bool CairoCanvasAvailable();
std::string CairoCanvasLoadError();

}  // namespace cv
