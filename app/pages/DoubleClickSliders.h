// The double-click speed and area sliders that both mouse pages show, each
// with the edit that follows it. The values are the system's: read and put in
// force through reslib whether or not a controller is active.
#pragma once
#include "ui/dialog.h"

namespace double_click {

void SetRanges(ui::Dialog& page);
// The area and speed now in force onto the sliders and their edits; returns
// the area as the slider shows it, within the slider's range.
int ShowValues(ui::Dialog& page);

enum class SliderNote { Other, Handled, AreaApplied };
// A slider notification to the page: while drawn, the slider's edit shows the
// thumb's position; when released, the position is put in force. AreaApplied
// tells the page to resize its test square to the area slider's position.
SliderNote OnNotify(ui::Dialog& page, int id, int code);

}  // namespace double_click
