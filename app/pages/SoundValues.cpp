/*
 * Keeps the active controller's four sound values behind one Get and Change pair. For a PCT
 * controller (PCTFlag 1) it caches caplib reads in pct_. Otherwise it works on ResTouchParams
 * directly and has the library store and reload them. Refresh has to run before Get returns
 * current PCT values.
 */
#include "SoundValues.h"

#include <cstdint>

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"

namespace {

int ReadPct(ResParam value, int i) {
  switch (value) {
    case BeepOn: return pct::GetBeepOn(i);
    case PlayMethod: return pct::GetPlayMethod(i);
    case Frequency: return static_cast<int>(pct::GetFrequency(i));
    default: return pct::GetDuration(i);
  }
}

void WritePct(ResParam value, int i, int v) {
  switch (value) {
    case BeepOn: pct::SetBeepOn(i, v); break;
    case PlayMethod: pct::SetPlayMethod(i, v); break;
    case Frequency: pct::SetFrequency(i, v); break;
    // Duration is narrowed to one byte on its way to caplib.
    default: pct::SetDuration(i, static_cast<std::uint8_t>(v)); break;
  }
}

}  // namespace

void SoundValues::Refresh() {
  if (PCTFlag != 1) return;
  for (ResParam value : {BeepOn, PlayMethod, Frequency, Duration}) pct_[value] = ReadPct(value, ActiveDevice - 1);
}

int SoundValues::Get(ResParam value) const { return PCTFlag == 1 ? pct_[value] : ResTouchParams[value]; }

int SoundValues::Change(ResParam value, int v) {
  // Callers check ActiveDevice first; i is the active controller's zero-based index.
  const int i = ActiveDevice - 1;
  if (PCTFlag == 1) {
    WritePct(value, i, v);
    pct_[value] = ReadPct(value, i);
  } else {
    ResTouchParams[value] = v;
    LibCall([&] {
      SetSoundInfo(i);
      GetSoundInfo(i);
      return 0;
    });
  }
  return Get(value);
}
