// A parameter set whose every value differs from the defaults, so that a test
// writing and reading it back sees each field travel.
#pragma once
#include "parameter_block.h"

namespace caplib_test {

inline caplib::ParameterValues sample_parameter_set() {
  caplib::ParameterValues v;
  v.beep = 3;
  v.play_method = 2;
  v.frequency = 2500;
  v.duration = 30;
  v.screen_number = 1;
  v.click_mode = 2;
  v.right_down_popup = 1;
  v.disable_right = 0;
  v.right_time = 6;
  v.right_range = 12;
  v.digitizer = 1;
  v.enable = v.hid_enable = v.mouse_sync = 1;
  return v;
}

}  // namespace caplib_test
