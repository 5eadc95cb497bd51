// Machine-wide settings: double click, HID mode, clone image, host sound,
// displays and the service notifications.
#include "displays.h"
#include "link.h"
#include "panels.h"
#include "platform/display.h"
#include "service.h"
#include "settings.h"

using namespace reslib;

extern "C" {

int GetDoubleClickSpeed(void) { return static_cast<int>(platform::display::double_click_time()); }
int GetDoubleClickArea(void) { return static_cast<int>(platform::display::double_click_width()); }

// Values that are not positive are rejected before the cast, so a negative never turns into a
// large unsigned value.
int SetDoubleClickSpeed(int ms) {
  return ms > 0 && platform::display::set_double_click_time(static_cast<std::uint32_t>(ms)) ? 1 : 0;
}

int SetDoubleClickArea(int pixels) {
  const auto size = static_cast<std::uint32_t>(pixels);
  // The same value sets both the width and the height.
  return pixels > 0 && platform::display::set_double_click_size(size, size) ? 1 : 0;
}

int GetAutoSetHidReg(void) { return setting("AutoSetHid", 0) ? 1 : 0; }
int SetAutoSetHidReg(int on) { return set_setting("AutoSetHid", on ? 1 : 0) ? 1 : 0; }

// Copies the stored AutoSetHid flag into each USB panel's auto-HID word and skips RS-232 panels;
// the result counts the panels that accepted it, 0 when none did.
int AutoSetTouchMode(void) {
  const std::uint16_t on = GetAutoSetHidReg();
  int applied = 0;
  for (const Panel& panel : panels())
    if (panel.bus == Bus::Usb && write_word(panel, true, kWordAutoSetHid, on)) ++applied;
  return applied;
}

int GetHidModeReg(void) { return static_cast<int>(setting("HidMode", 2)); }
int SetCloneImageReg(int on) { return set_setting("CloneImage", on ? 1 : 0) ? 1 : 0; }

// The list is refreshed on each call, so the count follows the current desktop.
int GetScreens(void) {
  refresh_displays();
  return static_cast<int>(displays().size());
}

// The list is dropped, so the next call to displays() lists the displays again.
int ExitDisplayEvent(void) {
  forget_displays();
  return 1;
}

// The second argument to setting is the value used when none is stored.
int GetPendownSound(void) { return static_cast<int>(setting("PendownSound", 1)); }
int GetPenupSound(void) { return static_cast<int>(setting("PenupSound", 0)); }
int GetSoundType(void) { return static_cast<int>(setting("SoundType", 0)); }
int GetSoundFrequency(void) { return static_cast<int>(setting("SoundFrequency", 1000)); }
int GetSoundDuration(void) { return static_cast<int>(setting("SoundDuration", 100)); }

int UpdateAudoiSound(int pendown, int penup, int type, int frequency, int duration) {
  // && stops at the first failed write, so the values before it stay written and the later ones
  // are left as they were.
  const bool ok = set_setting("PendownSound", pendown) && set_setting("PenupSound", penup) &&
                  set_setting("SoundType", type) && set_setting("SoundFrequency", frequency) &&
                  set_setting("SoundDuration", duration);
  return ok ? 1 : 0;
}

int SendUpdateSoundMsg(void) { return notify_service(kServiceSoundUpdate); }

}  // extern "C"
