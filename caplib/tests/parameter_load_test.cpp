// Loading and saving a controller's parameter set through flash and registry.
#include <gtest/gtest.h>

#include <platform/registry.h>
#include <sim/capfilt.h>
#include <sim/faults.h>
#include <sim/hardware.h>
#include <sim/store.h>

#include "caplib/caplib.h"
#include "caplib_machine.h"
#include "controller_table.h"
#include "flash.h"
#include "param_registry.h"
#include "sample_parameters.h"
#include "pct_firmware.h"

namespace caplib_test {
namespace {

using caplib::Block;
using caplib::SerialNumber;

// Firmware ids for the two framings that ParameterLoad runs with.
constexpr std::uint32_t kClass1 = 0x30120183;
constexpr std::uint32_t kDirect = 0x20008188;

// Controller 0's record, dereferenced without a check, so the machine must have started with a
// controller.
caplib::ControllerRecord& record0() { return *caplib::controller(0); }

// The simulated controller's flash contents. at throws if the record lacks them, and a cleared
// flash reads as null.
json flash_of(const std::string& device) { return sim::hardware::record(device)->at("firmware").at("flash"); }

// Writes a set straight to the controller's flash, as another computer would have.
void write_flash(const SerialNumber& serial, const caplib::ParameterValues& values) {
  caplib::Device device = caplib::GetHidDeviceHandle(0);
  ASSERT_TRUE(caplib::WriteParamas(device, serial, values, record0().protocol_class));
}


// The visible settings of one controller, in the order current reads them, compared as a whole.
struct Values {
  int digitizer, beep, play, frequency, duration, screen, click, popup, disable_right, time, range;
  bool operator==(const Values&) const = default;
};

// Reads every setting of controller i through the exported getters.
Values current(int i = 0) {
  return {GetDigitizer(i), GetBeepOn(i),     GetPlayMethod(i),       static_cast<int>(GetFrequency(i)),
          GetDuration(i),  GetPCTScreenNumber(i), GetClickMode(i), GetRightDownPopUp(i),
          GetDisableRight(i), GetRightTime(i), GetRightRange(i)};
}

// Runs each test once per framing. start_one builds a single controller with vendor, digitizer and
// mouse collections, plus optional firmware fields and an OS version.
class ParameterLoad : public CaplibMachine, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  void start_one(json firmware = json::object(), const json& os = json::object()) {
    start(json::array({pct(GetParam(), {"vendor", "digitizer", "mouse"}, firmware)}), os);
  }
};

// OS 6.1 keeps the digitizer value 1, while 5.1 loads it as 0. A later registry load after
// re-enumeration gives the same values.
TEST_P(ParameterLoad, FullSetRoundTripsThroughFlashOnEitherSideOf2006) {
  const SerialNumber serial{9, 8, 7, 6, 5, 4, 3, 2};
  for (const auto& [os, digitizer] : {std::pair{json{{"major", 6}, {"minor", 1}}, 1},
                                     std::pair{json{{"major", 5}, {"minor", 1}}, 0}}) {
    SCOPED_TRACE(os.dump());
    start_one({}, os);
    write_flash(serial, caplib_test::sample_parameter_set());
    ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
    EXPECT_EQ(record0().serial_number, serial);
    EXPECT_EQ(current(), (Values{digitizer, 3, 2, 2500, 30, 1, 2, 1, 0, 6, 12}));
    // The load also wrote both registry copies.
    ReenumPCTDevice(0);
    ASSERT_EQ(GetCurrAllParamasReg(0), 1);
    EXPECT_EQ(current(), (Values{digitizer, 3, 2, 2500, 30, 1, 2, 1, 0, 6, 12}));
    TearDown();
  }
}

// A bad checksum still loads, but with a new serial number and the defaults file's values, and
// flash is rewritten. Beep becomes 1 where the old block held 3. Once the fault is cleared, the
// registry load succeeds under the same new serial.
TEST_P(ParameterLoad, BadChecksumGivesANewSerialNumberAndRewritesFlash) {
  start_one();
  const SerialNumber old{1, 1, 1, 1, 1, 1, 1, 1};
  write_flash(old, caplib_test::sample_parameter_set());
  const json written = flash_of("pct1");
  std::string reason;
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "bad-checksum", reason)) << reason;
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_NE(record0().serial_number, old);
  EXPECT_NE(flash_of("pct1"), written);
  EXPECT_EQ(GetBeepOn(0), 1);  // from the file defaults, not the old block

  ASSERT_TRUE(sim::hardware::set_fault("pct1", "clear", reason)) << reason;
  const SerialNumber fresh = record0().serial_number;
  ReenumPCTDevice(0);
  EXPECT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(record0().serial_number, fresh);
}

// ClearParamFromFlash empties flash; the next flash load makes a new serial number and writes a
// block again.
TEST_P(ParameterLoad, ClearedFlashLoadsWithANewSerialNumber) {
  start_one();
  write_flash({5, 5, 5, 5, 5, 5, 5, 5}, caplib_test::sample_parameter_set());
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(ClearParamFromFlash(0), 1);
  EXPECT_TRUE(flash_of("pct1").is_null());
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_NE(record0().serial_number, (SerialNumber{5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_TRUE(flash_of("pct1").is_array());
}

// Chk returns 2 while flash holds a valid block and the registry has none, and 0 once both agree
// after a load. It returns 3 after a setting changes, and 1 once flash is cleared.
TEST_P(ParameterLoad, ChkAnswersByWhatFlashAndRegistryHold) {
  start_one();
  write_flash({7, 7, 7, 7, 7, 7, 7, 7}, caplib_test::sample_parameter_set());
  // Gives the record the serial of the written block before any load.
  record0().serial_number = {7, 7, 7, 7, 7, 7, 7, 7};
  EXPECT_EQ(ChkCurrHidDeviceParamas(0), 2);  // flash valid, no registry value
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(ChkCurrHidDeviceParamas(0), 0);
  ASSERT_EQ(SetBeepOn(0, 1), 1);
  EXPECT_EQ(ChkCurrHidDeviceParamas(0), 3);
  ASSERT_EQ(ClearParamFromFlash(0), 1);
  EXPECT_EQ(ChkCurrHidDeviceParamas(0), 1);
}

// Names the two instances Class1 and Direct.
INSTANTIATE_TEST_SUITE_P(BothFramings, ParameterLoad, ::testing::Values(kClass1, kDirect),
                         [](const auto& info) { return info.param == kClass1 ? "Class1" : "Direct"; });

class LoadPolicy : public CaplibMachine {
 protected:
  void start_direct(json firmware = json::object()) {
    start(json::array({pct(kDirect, {"vendor", "digitizer", "mouse"}, firmware)}));
  }
};

// Twelve failing reads use up every try and take eleven 300 ms waits, 3300 ms in all. With eleven
// failures, the twelfth read succeeds.
TEST_F(LoadPolicy, FlashReadsRetryTwelveTimes300MsApart) {
  start_direct();
  std::string reason;
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "fail-next=12", reason)) << reason;  // a read ends at its failed request
  EXPECT_EQ(GetCurrAllParamasFlash(0), 0);
  EXPECT_EQ(elapsed_ms(), 11u * 300);
  EXPECT_EQ(record0().parameters_loaded, 0);

  mark();
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "fail-next=11", reason)) << reason;  // the 12th read gets through
  EXPECT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(record0().parameters_loaded, 1);
}

// The value is named by serial 0102030405060708, but the block inside carries 8,7,6,5,4,3,2,1. The
// registry load therefore fails and the built-in defaults remain.
TEST_F(LoadPolicy, RegistryValueWithAForeignSerialNumberIsIgnored) {
  start_direct();
  write_flash({1, 2, 3, 4, 5, 6, 7, 8}, caplib_test::sample_parameter_set());
  const Block foreign = caplib::encode_block({8, 7, 6, 5, 4, 3, 2, 1}, caplib_test::sample_parameter_set(), 2015);
  ASSERT_TRUE(caplib::WriteRegBinary(caplib::kParameterKey, "0102030405060708", foreign, 12, 18));
  EXPECT_EQ(GetCurrAllParamasReg(0), 0);
  EXPECT_EQ(GetBeepOn(0), 0);  // built-in registry-load defaults
  EXPECT_EQ(GetDisableRight(0), 0);
}

// A stored play method of 0 is kept by a registry load but becomes 1 by a flash load.
TEST_F(LoadPolicy, PlayMethod0LoadsFromRegistryButNotFromFlash) {
  start_direct();
  caplib::ParameterValues v = caplib_test::sample_parameter_set();
  v.play_method = 0;
  write_flash({1, 2, 3, 4, 5, 6, 7, 8}, v);
  ASSERT_TRUE(caplib::WriteRegBinary(caplib::kParameterKey, "0102030405060708",
                                     caplib::encode_block({1, 2, 3, 4, 5, 6, 7, 8}, v, 2015), 12, 18));
  ASSERT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(GetPlayMethod(0), 0);
  ReenumPCTDevice(0);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(GetPlayMethod(0), 1);
}

// Duration 5 is below the accepted range and loads as 10.
TEST_F(LoadPolicy, StoredDuration5LoadsAs10) {
  start_direct();
  caplib::ParameterValues v = caplib_test::sample_parameter_set();
  v.duration = 5;
  write_flash({1, 2, 3, 4, 5, 6, 7, 8}, v);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(GetDuration(0), 10);
}

// The backup value name keeps the unique id up to and including its last '&'; an id with no '&' is
// used whole.
TEST_F(LoadPolicy, BackupIsNamedByTheUniqueIdCutAfterItsLastAmpersand) {
  EXPECT_EQ(caplib::backup_value_name("7&2A3B4C5D&"), "7&2A3B4C5D&");
  EXPECT_EQ(caplib::backup_value_name("7&2A3B4C5D&0"), "7&2A3B4C5D&");
  EXPECT_EQ(caplib::backup_value_name("ABC"), "ABC");
}

// The flash contents are carried to a new machine with an empty registry. There the registry load
// fails, and the flash load restores the serial number and beep 3.
TEST_F(LoadPolicy, ControllerMovedToAnotherMachineLoadsFromFlash) {
  start_direct();
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(SetBeepOn(0, 3), 1);
  ASSERT_EQ(WriteToFlash(0), 1);
  const json flash = flash_of("pct1");
  const SerialNumber serial = record0().serial_number;
  TearDown();

  start_direct({{"flash", flash}});
  EXPECT_EQ(GetCurrAllParamasReg(0), 0);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(record0().serial_number, serial);
  EXPECT_EQ(GetBeepOn(0), 3);
}

// A new controller with empty flash, at the same place on the bus, gets a new serial number. It
// still takes frequency 2700 from the backup of its USB instance, and its flash is written.
TEST_F(LoadPolicy, NewControllerWithEmptyFlashInheritsTheBackupOfItsUsbInstance) {
  start_direct();
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(SetFrequency(0, 2700), 1);
  const SerialNumber first = record0().serial_number;
  // Another controller with empty flash takes the same place on the bus.
  sim::hardware::update("pct1", [](json& r) { r["firmware"] = sim::pct::new_firmware({{"firmware_id", kDirect}}); });
  ReenumPCTDevice(0);
  EXPECT_EQ(GetCurrAllParamasReg(0), 0);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_NE(record0().serial_number, first);
  EXPECT_EQ(GetFrequency(0), 2700u);
  EXPECT_TRUE(flash_of("pct1").is_array());
}

// With the parameter key denied, the registry load fails and the built-in defaults stay. Every
// save then fails, both before and after a flash load, whether through SetCurrAllParamas, a setter
// or WriteToFlash.
TEST_F(LoadPolicy, InaccessibleRegistryLeavesBuiltInDefaultsAndFailsEverySave) {
  start_direct();
  sim::faults::set_key_denied(caplib::kParameterKey, true);
  EXPECT_EQ(GetCurrAllParamasReg(0), 0);
  EXPECT_EQ(current(), (Values{1, 0, 1, 2000, 10, 0, 0, 0, 0, 4, 10}));
  EXPECT_EQ(SetCurrAllParamas(0), 0);  // nothing loaded
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  EXPECT_EQ(SetCurrAllParamas(0), 0);
  EXPECT_EQ(SetClickMode(0, 2), 0);
  EXPECT_EQ(WriteToFlash(0), 0);
}

// The serial number in flash is kept, while the values come from the defaults file. Afterwards Chk
// reports 0, backup byte 20 holds beep 1, and the controller's POS settings are written with the
// persist flag.
TEST_F(LoadPolicy, InitDefaultParamasTakesTheFileAndWritesEverywhere) {
  start_direct();
  write_flash({3, 3, 3, 3, 3, 3, 3, 3}, caplib_test::sample_parameter_set());
  ASSERT_EQ(InitDefaultParamas(0), 1);
  EXPECT_EQ(record0().serial_number, (SerialNumber{3, 3, 3, 3, 3, 3, 3, 3}));  // kept from flash
  EXPECT_EQ(GetBeepOn(0), 1);
  EXPECT_EQ(ChkCurrHidDeviceParamas(0), 0);
  unsigned char backup[32]{};
  ASSERT_EQ(LoadCurrDateFromBackupReg(0, backup), 1);
  EXPECT_EQ(backup[20], 1);
  EXPECT_EQ(sim::hardware::record("pct1")->at("firmware").value("pos_persist", false), true);
}

// On a USB instance without a backup the defaults file's set is stored; the
// controller and the filter driver take its values at once, not at the next
// change of a setting.
TEST_F(LoadPolicy, SetDefaultParamasWithoutABackupSendsTheDefaultsItStores) {
  start_direct();
  sim::capfilt::set_installed(true);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(SetClickMode(0, 2), 1);
  ASSERT_EQ(SetPCTScreenNumber(0, 3), 1);
  // Deleting the backup makes SetDefaultParamas take the path for an instance without one.
  ASSERT_EQ(platform::registry::delete_value(caplib::kBackupKey, caplib::backup_value_name(record0().unique_id.view())),
            platform::registry::Status::Ok);

  ASSERT_EQ(SetDefaultParamas(0), 1);
  ASSERT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(GetClickMode(0), 0);
  EXPECT_EQ(GetPCTScreenNumber(0), 0);
  // The non-persistent POS bytes of the stored set must equal what the controller holds.
  const auto stored = caplib::pos_config(record0().parameters, false);
  const json held = sim::hardware::record("pct1")->at("firmware").at("pos_config");
  EXPECT_EQ(held, json::array({stored[0], stored[1], stored[2]}));
  // The filter driver holds screen number 0 for the one mouse.
  const json displays = sim::capfilt::held()["display_numbers"];
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays.begin().value(), 0);
}

}  // namespace
}  // namespace caplib_test
