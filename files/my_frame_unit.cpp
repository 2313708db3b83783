/*
 * Constructs and destroys the frame with TCustomFrame's behaviour alone.
 */
#include "files/my_frame_unit.h"

namespace cv {

TReadAndSaveIniFrame::TReadAndSaveIniFrame(TComponent* owner) : TCustomFrame(owner) {}

TReadAndSaveIniFrame::~TReadAndSaveIniFrame() = default;

}  // namespace cv
