// The base frame of settings pages.
//
// A settings page keeps the state of its controls in the form state file
// (controls/readandsaveini.h) only when it says so: cansavedata (published as
// can_save_ini_data) is false until set, and while it is false the state walk
// neither saves nor restores any control the frame owns.
#pragma once

#include "platform/input_controls.h"

namespace cv {

class TReadAndSaveIniFrame : public TCustomFrame {
 public:
  explicit TReadAndSaveIniFrame(TComponent* owner);
  ~TReadAndSaveIniFrame() override;

  bool can_save_ini_data() const { return cansavedata; }
  void Setcan_save_ini_data(bool value) { cansavedata = value; }

  bool cansavedata = false;
};

}  // namespace cv
