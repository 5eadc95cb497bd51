// The active controller's four sound values, whichever family it belongs to:
// a PCT controller's through caplib, a resistive controller's in
// ResTouchParams, stored through the access layer.
#pragma once
#include <array>

#include "ResAccess.h"

class SoundValues {
 public:
  // Reads the values again: a PCT controller's from caplib (kept here), a
  // resistive controller's are ResTouchParams already.
  void Refresh();
  // The value in force as last read; `value` is BeepOn, PlayMethod, Frequency or Duration.
  int Get(ResParam value) const;
  // Stores v for the active controller and reads it back; returns the value now in force.
  int Change(ResParam value, int v);

 private:
  std::array<int, Duration + 1> pct_{};  // indexed like ResTouchParams
};
