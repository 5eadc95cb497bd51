/*
 * Drives capcheck's post-installation check. It re-enumerates the controllers until the library
 * reports a complete stack or the check budget runs out. It then does the per-mode work. Results
 * are reported only as marker files in the current directory. Each helper re-reads the controller
 * count from the library, and main calls initialise before any of them.
 */
#include "checks.h"

#include <cstdio>
#include <utility>

#include <platform/devices.h>
#include <platform/os.h>

#include "caplib/caplib.h"

namespace capcheck {
namespace {

constexpr int kMaxChecks = 61;
constexpr std::uint32_t kCheckPauseMs = 1000;
constexpr int kStackComplete = 1;
constexpr int kExpectedRevision = 387;

// The installer reads these; a file that cannot be written is not reported.
void write_marker(const char* path, const char* text) {
  if (std::FILE* file = std::fopen(path, "wb")) {
    std::fputs(text, file);
    std::fclose(file);
  }
}

bool installations_pending() {
  return platform::devices::wait_for_installations(0) == platform::devices::PendingResult::StillPending;
}

// Re-enumerates and checks until the stack is complete or the checks run out;
// the number of controllers last seen, 0 when neither controllers nor USB
// devices of the vendor are there.
int wait_for_healthy_stack() {
  // A round with installations still pending restarts at once and is neither counted nor paused.
  // Otherwise, unless no devices are seen, the 61st counted round returns whatever CheckPCTDevice
  // said, so at most 60 one-second pauses pass.
  for (int checks = 0;;) {
    ReenumPCTDevice(0);
    const int controllers = GetPCTTouchPanels();
    const unsigned usb_devices = GetUSBNumbers();
    if (installations_pending()) continue;
    if (controllers == 0 && usb_devices == 0) return 0;
    ++checks;
    if (CheckPCTDevice() == kStackComplete || checks >= kMaxChecks) return controllers;
    platform::os::sleep_ms(kCheckPauseMs);
  }
}

void write_defaults() {
  int accepted = 0;
  // The count is re-read from the library on every pass.
  for (int i = 0; i < GetPCTTouchPanels(); ++i) {
    if (InitDefaultParamas(i) != 1) continue;
    ++accepted;
    CheckPCTDigimonReg(i);
  }
  // Also written when the controller count has dropped to zero, since then nothing was accepted.
  if (accepted == 0) write_marker("./not.txt", "not support the fw");
}

void reload_saved_parameters() {
  for (int i = 0; i < GetPCTTouchPanels(); ++i)
    if (GetCurrAllParamasReg(i) == 0) GetCurrAllParamasFlash(i);
}

}  // namespace

// Words are tried in table order as substrings, so "checkprevious" yields Check and "xdefault"
// yields Default.
Mode parse_mode(std::string_view argument) {
  constexpr std::pair<std::string_view, Mode> kModes[] = {{"default", Mode::Default},
                                                          {"digitizer", Mode::Digitizer},
                                                          {"check", Mode::Check},
                                                          {"previous", Mode::Previous},
                                                          {"update", Mode::Update}};
  for (const auto& [word, mode] : kModes)
    if (argument.find(word) != std::string_view::npos) return mode;
  return Mode::None;
}

void initialise(Mode mode) {
  // Only Default passes 1 as the first argument.
  if (mode == Mode::Default)
    InitialPCTReslib(1, 1);
  else if (mode != Mode::None)
    InitialPCTReslib(0, 1);
}

void check_devices(Mode mode) {
  // Zero controllers after the wait leaves no marker at all.
  if (wait_for_healthy_stack() == 0) return;
  if (mode == Mode::Default) write_defaults();
  if (mode == Mode::Previous) reload_saved_parameters();
  write_marker("./pass.txt", "ok");
}

void switch_to_digitizer() {
  for (int i = 0; i < GetPCTTouchPanels(); ++i) SendCmdSwitch(i, 0);
}

void test_firmware_revision() {
  for (int i = 0; i < GetPCTTouchPanels(); ++i) {
    const int revision = GetCurrFWRev(i);
    GetCurrXMLID(i);
    // Each matching controller rewrites the same marker.
    if (revision == kExpectedRevision) write_marker("./update.txt", "ok");
  }
}

}  // namespace capcheck
