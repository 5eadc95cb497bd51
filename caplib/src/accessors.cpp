// Getters and setters of single parameters, the POS configuration export and
// the double-click settings of the defaults file.
#include <platform/display.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "defaults_file.h"
#include "filter_driver.h"
#include "flash.h"
#include "param_registry.h"
#include "turns.h"

namespace caplib {
namespace {

// What the controller or the filter driver must be told of a saved value.
enum class After { Nothing, SendPosConfig, SendScreenNumber };

DoubleClick double_click;  // as last read by SetDoubleClick; 0 until then

// Slots 0-8 whatever the count; getters read the zeroed record of an empty slot.
const ControllerRecord* slot(int index) {
  const int s = index & 0xFF;
  return s < kMaxControllers ? &table().records[static_cast<std::size_t>(s)] : nullptr;
}

template <class T>
T get(int index, T ParameterValues::*member) {
  const ControllerRecord* record = slot(index);
  return record ? record->parameters.*member : T{};
}

// Reload from the registry, change one value, save both registry copies and
// send what must be known at once. All of it is one settings turn, so that the
// controller and the filter driver are left with the values of the last set
// any program saved.
template <class T>
int set(int index, T ParameterValues::*member, int value, After after) {
  if (KnowSerialNumber(index) == 0) return 0;
  const Turn turn = Turn::settings();
  if (!turn.held() || LoadParamasReg(index) == 0) return 0;
  ControllerRecord* record = controller(index);
  const T wanted = static_cast<T>(value);
  if (record->parameters.*member == wanted) return 0;
  record->changed_marker = 1;
  record->parameters.*member = wanted;
  if (SetMyHidDeviceParamas(index) == 0) return 0;
  switch (after) {
    case After::SendPosConfig:
      return SetPOSConfig(index, false);
    case After::SendScreenNumber:
      SendDisplayNum(index, record->parameters.screen_number);
      return 1;
    case After::Nothing:
      break;
  }
  return 1;
}

void apply_area(std::int32_t area) {
  if (area >= 10 && area <= 60)
    platform::display::set_double_click_size(static_cast<std::uint32_t>(area), static_cast<std::uint32_t>(area));
}

void apply_speed(std::int32_t speed) {
  if (speed >= 100 && speed <= 1000) platform::display::set_double_click_time(static_cast<std::uint32_t>(speed));
}

}  // namespace
}  // namespace caplib

using caplib::After;
using caplib::ParameterValues;

extern "C" {

unsigned char GetDigitizer(int index) { return caplib::get(index, &ParameterValues::digitizer); }
unsigned char GetBeepOn(int index) { return caplib::get(index, &ParameterValues::beep); }
unsigned char GetPlayMethod(int index) { return caplib::get(index, &ParameterValues::play_method); }
unsigned int GetFrequency(int index) { return caplib::get(index, &ParameterValues::frequency); }
unsigned char GetDuration(int index) { return caplib::get(index, &ParameterValues::duration); }
unsigned char GetClickMode(int index) { return caplib::get(index, &ParameterValues::click_mode); }
unsigned char GetDisableRight(int index) { return caplib::get(index, &ParameterValues::disable_right); }
unsigned char GetRightTime(int index) { return caplib::get(index, &ParameterValues::right_time); }
unsigned char GetRightRange(int index) { return caplib::get(index, &ParameterValues::right_range); }
unsigned char GetRightDownPopUp(int index) { return caplib::get(index, &ParameterValues::right_down_popup); }
unsigned char GetEnable(int index) { return caplib::get(index, &ParameterValues::enable); }
unsigned char GetHidEnable(int index) { return caplib::get(index, &ParameterValues::hid_enable); }
unsigned char GetEnableMouseSync(int index) { return caplib::get(index, &ParameterValues::mouse_sync); }
unsigned char GetPCTScreenNumber(int index) { return caplib::get(index, &ParameterValues::screen_number); }

unsigned char GetRescan(int index) {
  const caplib::ControllerRecord* record = caplib::slot(index);
  return record ? record->rescan_marker : 0;
}

int SetDigitizer(int index, int value) { return caplib::set(index, &ParameterValues::digitizer, value, After::Nothing); }
int SetBeepOn(int index, int value) { return caplib::set(index, &ParameterValues::beep, value, After::Nothing); }
int SetPlayMethod(int index, int value) {
  return caplib::set(index, &ParameterValues::play_method, value, After::Nothing);
}
int SetFrequency(int index, int value) { return caplib::set(index, &ParameterValues::frequency, value, After::Nothing); }
int SetDuration(int index, int value) { return caplib::set(index, &ParameterValues::duration, value, After::Nothing); }
int SetPCTScreenNumber(int index, int screen) {
  return caplib::set(index, &ParameterValues::screen_number, screen, After::SendScreenNumber);
}
int SetClickMode(int index, int value) {
  return caplib::set(index, &ParameterValues::click_mode, value, After::SendPosConfig);
}
int SetDisableRight(int index, int value) {
  return caplib::set(index, &ParameterValues::disable_right, value, After::SendPosConfig);
}
int SetRightTime(int index, int value) {
  return caplib::set(index, &ParameterValues::right_time, value, After::SendPosConfig);
}
int SetRightRange(int index, int value) {
  return caplib::set(index, &ParameterValues::right_range, value, After::SendPosConfig);
}
int SetRightDownPopUp(int index, int value) {
  return caplib::set(index, &ParameterValues::right_down_popup, value, After::SendPosConfig);
}
int SetEnable(int index, int value) { return caplib::set(index, &ParameterValues::enable, value, After::SendPosConfig); }
int SetHidEnable(int index, int value) {
  return caplib::set(index, &ParameterValues::hid_enable, value, After::SendPosConfig);
}
int SetEnableMouseSync(int index, int value) {
  return caplib::set(index, &ParameterValues::mouse_sync, value, After::SendPosConfig);
}

// Loads and sends in one settings turn, so that what is sent is the set
// stored, not one another program replaced in between.
int SendPOSConfig(int index) {
  const caplib::Turn turn = caplib::Turn::settings();
  if (!turn.held()) return 0;
  if (caplib::GetMyHidDeviceParamas(index) == 0) caplib::GetMyHidDeviceParamasFlash(index);
  return caplib::SetPOSConfig(index, false);
}

void SetDoubleClick(void) {
  caplib::double_click = caplib::read_double_click(caplib::defaults_file());
  caplib::apply_area(caplib::double_click.area);
  caplib::apply_speed(caplib::double_click.speed);
}

void SetDoubleClickArea(void) { caplib::apply_area(caplib::double_click.area); }
void SetDoubleClickSpeed(void) { caplib::apply_speed(caplib::double_click.speed); }

}  // extern "C"
