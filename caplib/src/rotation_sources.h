// Where the displays' rotations come from, tried in order until one answers:
// the first vendor display library, the second, then (on systems that have
// them) the display settings of each monitor.
#pragma once

namespace caplib {

// A vendor library's orientation as a rotation: 90 (or 14) → 1, 180 → 2,
// 270 → 3, anything else → 0.
int rotation_of_orientation(int orientation);

// Each source fills the rotations of the displays it recognises by name in
// the display table and reports whether it answered.
bool rotations_from_vendor_a();
bool rotations_from_vendor_b();
void GetScreenRotation();

// Fills the rotations of the current display table from the first source
// that answers; with none they stay 0.
void fill_rotations(int os_code);

}  // namespace caplib
