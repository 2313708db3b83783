// The pack's classes on the design-time palette page "Samples":
// TCVAdvProgressBar, TmyAdvStyleCombo and TmyAdvFilterCombo.
#pragma once

namespace cv {

// Registers the three classes (platform/controls.h, RegisterComponents).
// Calling it again changes nothing.
void RegisterAdvProgressBarPack();

}  // namespace cv
