/*
 * Builds the table behind `capctl call`. Each library export is wrapped in an Export holding its
 * parameter ranges, the results that mean failure, a help text and a call function that turns the
 * checked words into typed arguments. numeric wraps exports of integer arguments through invoke.
 * name_text, buffer_text, block, library_text and the other builders wrap exports that fill
 * buffers or return text, and filled chooses what is printed from their result. The caller
 * validates the words against params before call runs, then uses unavailable and failed to decide
 * the exit status.
 */
#include "exports.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "caplib/caplib.h"
#include "settings.h"

namespace capctl {
namespace {

using Words = std::vector<std::string>;
using platform::services::Service;

// Parameters built by number() accept any int value.
constexpr Range kInt{INT_MIN, INT_MAX};
// The third field marks a controller index, so besides 0 to 8 the word must also name an attached
// controller.
const Param kIndex{"index", {0, 8}, true};
// A display number is range-checked only, never compared with the controller count.
const Param kDisplay{"display", {0, 8}};

// Named integer parameters, used for InitialPCTReslib, ReenumPCTDevice and GetCurrUSBStatus; their
// words are only range-checked against kInt.
Param number(const char* name) { return {name, kInt}; }
// The value argument of a setter: the setting's range.
Param value_of(const char* setting) { return {"value", find_setting(setting).range}; }
// Limits the on/off setters to 0 or 1.
const Param kFlag{"value", {0, 1}};

// A is the export's declared parameter type, so the long long read is narrowed by static_cast to
// int, unsigned or whatever the export takes.
template <typename A>
A argument(const std::string& word) {
  // An unreadable word becomes 0. The words have been range-checked by the caller before call
  // runs, so this only converts.
  return static_cast<A>(read_number(word).value_or(0));
}

template <typename R, typename... A, std::size_t... I>
Outcome invoke(R (*fn)(A...), const Words& words, std::index_sequence<I...>) {
  // Exports returning void yield an empty Outcome: result 0 and no text, so nothing is printed and
  // nothing counts as failure.
  if constexpr (std::is_void_v<R>) {
    fn(argument<A>(words[I])...);
    return {};
  } else {
    // The result is widened to long long before printing, so an int or unsigned result keeps its
    // decimal value in the Outcome.
    const auto result = static_cast<long long>(fn(argument<A>(words[I])...));
    return {result, std::to_string(result)};
  }
}

// An export of integer arguments and an integer (or no) result.
template <typename R, typename... A>
Export numeric(R (*fn)(A...), std::array<Param, sizeof...(A)> params, Failure failure, const char* result) {
  return {{params.begin(), params.end()}, failure, result,
          [fn](const Words& words) { return invoke(fn, words, std::index_sequence_for<A...>{}); }};
}

// An export that fills a buffer: prints what it filled when it succeeds, its
// result otherwise.
Outcome filled(long long result, const std::string& text) { return {result, result ? text : std::to_string(result)}; }

template <std::size_t N>
std::string text_of(const std::array<char, N>& buffer) {
  // strnlen caps the length at N, so a buffer filled to the end without a terminator yields
  // exactly N characters.
  return std::string(buffer.data(), strnlen(buffer.data(), N));
}

// For exports that take a buffer and its size; the text printed is the buffer up to its first zero
// byte.
Export name_text(int (*fn)(int, char*, int)) {
  return {{kIndex}, Failure::Zero, "1 and the name printed; 0 failure", [fn](const Words& w) {
            // Zeroed so that an export that writes nothing leaves an empty name; its size, 30, is
            // passed to the export as the limit.
            std::array<char, 30> buffer{};
            const int result = fn(argument<int>(w[0]), buffer.data(), buffer.size());
            // On result 0 the printed text becomes "0" rather than whatever the buffer holds.
            return filled(result, text_of(buffer));
          }};
}

// These exports get no buffer length, so N is chosen per export in the table: 520 for the mouse
// hardware id, 16 for the firmware text.
template <std::size_t N>
Export buffer_text(int (*fn)(int, char*), const char* result) {
  // Same shape as name_text: one controller index, failure on 0, and the buffer text printed only
  // on success.
  return {{kIndex}, Failure::Zero, result, [fn](const Words& w) {
            std::array<char, N> buffer{};
            const int result = fn(argument<int>(w[0]), buffer.data());
            return filled(result, text_of(buffer));
          }};
}

// The deciphered 32-byte stored block, as hex pairs.
Export block(int (*fn)(int, unsigned char*), const char* result) {
  return {{kIndex}, Failure::Zero, result, [fn](const Words& w) {
            // Always 32 bytes are printed, zeroed beforehand so bytes the export leaves alone show
            // as 00.
            std::array<unsigned char, 32> bytes{};
            const int ok = fn(argument<int>(w[0]), bytes.data());
            std::string hex;
            for (const unsigned char b : bytes) {
              char pair[4];
              // Only the first pair lacks the leading space: 32 bytes give 32 pairs and 31 spaces,
              // 95 characters.
              std::snprintf(pair, sizeof pair, hex.empty() ? "%02X" : " %02X", b);
              hex += pair;
            }
            // A failed read prints just "0" through filled.
            return filled(ok, hex);
          }};
}

// Text held by the library; failure when it gives none.
Export library_text(char* (*fn)(int)) {
  return {{kIndex}, Failure::Zero, "the text held by the library", [fn](const Words& w) {
            const char* text = fn(argument<int>(w[0]));
            // A null pointer gives result 0 and prints "0"; any text gives result 1.
            return Outcome{text ? 1 : 0, text ? text : "0"};
          }};
}

// GetPCTScreenArea takes a display number, checked against 0 to 8 only.
Export screen_area() {
  return {{kDisplay}, Failure::Zero, "1 and \"left top right bottom\" printed; 0 when there is no such display",
          [](const Words& w) {
            int rect[4] = {};
            // rect is zeroed, so a missing display would leave 0 0 0 0, but then filled prints "0"
            // instead.
            const int ok = GetPCTScreenArea(argument<int>(w[0]), rect);
            return filled(ok, std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " + std::to_string(rect[2]) +
                                  " " + std::to_string(rect[3]));
          }};
}

// No parameters, so `call GetPenDownFileName` takes no words.
Export pen_down_file() {
  return {{}, Failure::None, "the touch-down sound file", [](const Words&) {
            std::array<char, 4096> buffer{};
            // The export is passed no length. The result is always 0 and never treated as failure.
            GetPenDownFileName(buffer.data());
            return Outcome{0, text_of(buffer)};
          }};
}

Export device_number() {
  // The path parameter is text, so it is never parsed as a number and its range {0, 0} is not
  // applied. A result of 255 counts as failure through Failure::NoMatch.
  return {{Param{"path", {0, 0}, false, true}}, Failure::NoMatch,
          "index of the controller whose unique id occurs in path (case-sensitive); 255 none", [](const Words& w) {
            // The whole word is passed unchanged as the path; no number is read from it.
            const long long index = GetPCTDevNum(w[0].c_str());
            return Outcome{index, std::to_string(index)};
          }};
}

Export needing(Service service, Export e) {
  // The export still runs; after it, the caller's unavailable check turns the missing service into
  // a failure message.
  e.needs = service;
  return e;
}

// Short names for the failure kinds used across the table.
constexpr auto None = Failure::None, Zero = Failure::Zero, Negative = Failure::Negative;
// Help texts shared by several exports below. They are printed by `call --list` and do not affect
// what counts as failure.
constexpr const char* kOneZero = "1 done, 0 failure";
constexpr const char* kAlwaysOne = "always 1";
constexpr const char* kSetter = "1 changed, 0 unchanged or failure";
constexpr const char* kPosSetter = "1 changed and sent, 0 unchanged or failure";
constexpr const char* kService = "1 the service window was told, 0 there is none";
// Shared help text for the exports that run a batch file.
constexpr const char* kBatch = "0 (the wait result); 0 also when the program path or file cannot be had";

}  // namespace

const std::map<std::string, Export>& exports() {
  // Built once, on the first call. std::map orders it by name, so `call --list` prints exports
  // alphabetically and lookups need the exact, case-sensitive name.
  static const std::map<std::string, Export> table = {
      // Library frame and controller table.
      {"InitialPCTReslib", numeric(&InitialPCTReslib, {number("get_screens"), number("ignored")}, None, kAlwaysOne)},
      {"ReenumPCTDevice", numeric(&ReenumPCTDevice, {number("ignored")}, None, kAlwaysOne)},
      {"GetPCTTouchPanels", numeric(&GetPCTTouchPanels, {}, None, "controller count")},
      {"GetMouseNumbers", numeric(&GetMouseNumbers, {}, None, "mouse collections seen")},
      {"GetUSBNumbers", numeric(&GetUSBNumbers, {}, None, "USB devices seen")},
      {"GetPCTNumbers", numeric(&GetPCTNumbers, {}, None, "physical devices of the last device check")},
      {"GetPCTControllerName", name_text(&GetPCTControllerName)},
      {"GetPCTDevNum", device_number()},
      {"GetPCTMouseVidPid", buffer_text<520>(&GetPCTMouseVidPid, "1 and the mouse hardware id printed; 0 failure")},
      {"GetDevPath", library_text(&GetDevPath)},
      {"GetVID", numeric(&GetVID, {kIndex}, None, "vendor id")},
      {"GetPID", numeric(&GetPID, {kIndex}, None, "product id")},
      {"ClosePCTController", numeric(&ClosePCTController, {kIndex}, None, "nothing")},
      // Modes, commands and identity.
      {"GetCurrPOSMode", numeric(&GetCurrPOSMode, {kIndex}, Zero, "POS mode 1-4; 0 unreadable")},
      {"SetCurrPOSMode", numeric(&SetCurrPOSMode, {kIndex, Param{"mode", {1, 4}}}, Zero,
                                 "1 written; 0 unreadable, already that mode, or failure")},
      {"SetHybrid2", numeric(&SetHybrid2, {kIndex}, Zero, "1 hybrid mode written and controller reset; 0 otherwise")},
      {"AutoSetHybrid2", numeric(&AutoSetHybrid2, {}, None, "1 some controller changed mode, else 0")},
      {"AutoSetMouseMode", numeric(&AutoSetMouseMode, {}, None, "1 some controller changed mode (or a new system), else 0")},
      {"SendCmdSwitch", numeric(&SendCmdSwitch, {kIndex, Param{"value", {0, 1}}}, None, kAlwaysOne)},
      {"SendFlip", numeric(&SendFlip, {kIndex, Param{"value", {0, 255}}}, None, kAlwaysOne)},
      {"Send2FingerDelay", numeric(&Send2FingerDelay, {kIndex}, None, kAlwaysOne)},
      {"ResetCurrDevice", numeric(&ResetCurrDevice, {kIndex}, None, kAlwaysOne)},
      {"GetCurrFWID", numeric(&GetCurrFWID, {kIndex}, Zero, "non-zero when the firmware id was read; 0 failure")},
      {"GetFWID", library_text(&GetFWID)},
      {"GetPCTFW", buffer_text<16>(&GetPCTFW, "the firmware text printed; 0 when there is none")},
      {"GetCurrFWRev", numeric(&GetCurrFWRev, {kIndex}, Zero, "firmware revision; 0 unreadable")},
      {"GetCurrXMLID", numeric(&GetCurrXMLID, {kIndex}, Zero, "non-zero when the XML ids were read; 0 failure")},
      {"GetXMLID1", numeric(&GetXMLID1, {kIndex}, None, "XML id 1")},
      {"GetXMLID2", numeric(&GetXMLID2, {kIndex}, None, "XML id 2")},
      // Parameter set: flash, registry and defaults.
      {"GetCurrAllParamasFlash", numeric(&GetCurrAllParamasFlash, {kIndex}, Zero, "1 a set is loaded, 0 failure")},
      {"InitDefaultParamas", numeric(&InitDefaultParamas, {kIndex}, Zero, "1 written to flash, 0 failure")},
      {"WriteToFlash", numeric(&WriteToFlash, {kIndex}, Zero, "1 written and sent, 0 failure")},
      {"ChkCurrHidDeviceParamas", numeric(&ChkCurrHidDeviceParamas, {kIndex}, None,
                                          "0 flash and registry agree, 1 flash unreadable, 2 no registry value, "
                                          "3 they differ")},
      {"LoadCurrDateFromFlash", block(&LoadCurrDateFromFlash, "the flash block printed; 0 failure")},
      {"ClearParamFromFlash", numeric(&ClearParamFromFlash, {kIndex}, Zero, kOneZero)},
      {"GetCurrAllParamasReg", numeric(&GetCurrAllParamasReg, {kIndex}, Zero,
                                       "1 loaded from the registry, 0 none (defaults in the record)")},
      {"SetCurrAllParamas", numeric(&SetCurrAllParamas, {kIndex}, Zero, "1 both registry copies written, 0 failure")},
      {"SetDefaultParamas", numeric(&SetDefaultParamas, {kIndex}, Zero, "1 a set was stored, 0 failure")},
      {"LoadCurrDateFromReg", block(&LoadCurrDateFromReg, "the registry block printed; 0 none")},
      {"LoadCurrDateFromBackupReg", block(&LoadCurrDateFromBackupReg, "the backup block printed; 0 none")},
      {"GetPenDownFileName", pen_down_file()},
      // Settings accessors.
      {"GetDigitizer", numeric(&GetDigitizer, {kIndex}, None, "digitizer")},
      {"GetBeepOn", numeric(&GetBeepOn, {kIndex}, None, "beep")},
      {"GetPlayMethod", numeric(&GetPlayMethod, {kIndex}, None, "play method")},
      {"GetFrequency", numeric(&GetFrequency, {kIndex}, None, "frequency")},
      {"GetDuration", numeric(&GetDuration, {kIndex}, None, "duration")},
      {"GetClickMode", numeric(&GetClickMode, {kIndex}, None, "click mode")},
      {"GetDisableRight", numeric(&GetDisableRight, {kIndex}, None, "disable right")},
      {"GetRightTime", numeric(&GetRightTime, {kIndex}, None, "right time")},
      {"GetRightRange", numeric(&GetRightRange, {kIndex}, None, "right range")},
      {"GetRightDownPopUp", numeric(&GetRightDownPopUp, {kIndex}, None, "right-down pop-up")},
      {"GetEnable", numeric(&GetEnable, {kIndex}, None, "enable")},
      {"GetHidEnable", numeric(&GetHidEnable, {kIndex}, None, "HID enable")},
      {"GetEnableMouseSync", numeric(&GetEnableMouseSync, {kIndex}, None, "mouse sync")},
      {"GetPCTScreenNumber", numeric(&GetPCTScreenNumber, {kIndex}, None, "screen number")},
      {"GetRescan", numeric(&GetRescan, {kIndex}, None, "rescan marker")},
      {"SetDigitizer", numeric(&SetDigitizer, {kIndex, value_of("digitizer")}, Zero, kSetter)},
      {"SetBeepOn", numeric(&SetBeepOn, {kIndex, value_of("beep")}, Zero, kSetter)},
      {"SetPlayMethod", numeric(&SetPlayMethod, {kIndex, value_of("playmethod")}, Zero, kSetter)},
      {"SetFrequency", numeric(&SetFrequency, {kIndex, value_of("frequency")}, Zero, kSetter)},
      {"SetDuration", numeric(&SetDuration, {kIndex, value_of("duration")}, Zero, kSetter)},
      {"SetPCTScreenNumber", numeric(&SetPCTScreenNumber, {kIndex, value_of("screen")}, Zero, kSetter)},
      {"SetClickMode", numeric(&SetClickMode, {kIndex, value_of("clickmode")}, Zero, kPosSetter)},
      {"SetDisableRight", numeric(&SetDisableRight, {kIndex, value_of("disableright")}, Zero, kPosSetter)},
      {"SetRightTime", numeric(&SetRightTime, {kIndex, value_of("righttime")}, Zero, kPosSetter)},
      {"SetRightRange", numeric(&SetRightRange, {kIndex, value_of("rightrange")}, Zero, kPosSetter)},
      {"SetRightDownPopUp", numeric(&SetRightDownPopUp, {kIndex, value_of("popup")}, Zero, kPosSetter)},
      {"SetEnable", numeric(&SetEnable, {kIndex, kFlag}, Zero, kPosSetter)},
      {"SetHidEnable", numeric(&SetHidEnable, {kIndex, kFlag}, Zero, kPosSetter)},
      {"SetEnableMouseSync", numeric(&SetEnableMouseSync, {kIndex, kFlag}, Zero, kPosSetter)},
      {"SendPOSConfig", numeric(&SendPOSConfig, {kIndex}, Zero, "1 sent, 0 failure")},
      {"SetDoubleClick", numeric(&SetDoubleClick, {}, None, "nothing")},
      {"SetDoubleClickArea", numeric(&SetDoubleClickArea, {}, None, "nothing")},
      {"SetDoubleClickSpeed", numeric(&SetDoubleClickSpeed, {}, None, "nothing")},
      // Display mapping and rotation.
      {"GetPCTScreens", numeric(&GetPCTScreens, {}, None, "display count")},
      {"GetPCTScreenArea", screen_area()},
      {"GetPCTScreenRotation", numeric(&GetPCTScreenRotation, {kDisplay}, None, "0 none, 1 90, 2 180, 3 270 degrees")},
      {"SendCurrDisplayNum", needing(Service::ControlDevice, numeric(&SendCurrDisplayNum, {kIndex}, Zero,
                                                                     "1 the filter driver was told, 0 failure"))},
      {"GetFilterDriverNumbers",
       needing(Service::ControlDevice, numeric(&GetFilterDriverNumbers, {}, Negative,
                                               "filter-driver installations; -1 its control device does not answer"))},
      {"CheckPCTDigimonReg", numeric(&CheckPCTDigimonReg, {kIndex}, None,
                                     "1 pen-display assignment written; 0 it matched, no display, or no set")},
      {"GetPCTDigimonScreenNumReg", numeric(&GetPCTDigimonScreenNumReg, {kIndex}, None,
                                            "display the pen-display assignment names; -1 none")},
      {"SetPCTDigiScreensReg", numeric(&SetPCTDigiScreensReg, {kIndex, kDisplay}, Zero, kOneZero)},
      {"SetAllPCTScreenNum", numeric(&SetAllPCTScreenNum, {Param{"index", {-1, 8}}}, None,
                                     "screen number of controller index after the update; -1 none (index -1 "
                                     "only updates)")},
      // Device and driver management.
      {"CheckPCTDevice", numeric(&CheckPCTDevice, {}, None,
                                 "-1 no device, 0 repair started or nothing decided, 1 stack complete, 5 filter "
                                 "driver installer run; call again until it settles")},
      {"CheckPCTDeviceDesc", numeric(&CheckPCTDeviceDesc, {}, None, "0, 1 or 3; 0 no device")},
      {"GetCurrUSBStatus", needing(Service::DeviceSetup,
                                   numeric(&GetCurrUSBStatus, {number("n")}, Negative,
                                           "0 disabled (or no such device), 1 started, 2 not present, 3 not started, "
                                           "-1 other problem"))},
      {"RescanAllDevice", needing(Service::DeviceSetup, numeric(&RescanAllDevice, {}, None, kAlwaysOne))},
      {"RemoveALLPCTMouseDriver",
       needing(Service::DeviceSetup, numeric(&RemoveALLPCTMouseDriver, {}, None, kAlwaysOne))},
      {"RestartPCTDevice", needing(Service::DeviceSetup, numeric(&RestartPCTDevice, {kIndex}, Zero,
                                                                 "1 disabled and enabled again, 0 failure"))},
      {"RescanPCTDevice", needing(Service::DeviceSetup, numeric(&RescanPCTDevice, {}, None, kBatch))},
      {"RemovePCTMouseDriver", needing(Service::DeviceSetup, numeric(&RemovePCTMouseDriver, {}, None, kBatch))},
      {"SetPCTDisableEnableFile", numeric(&SetPCTDisableEnableFile, {}, Zero,
                                          "1 both batch files written; 0 no controller or a file cannot be made")},
      {"DisablePCTDevice", needing(Service::DeviceSetup, numeric(&DisablePCTDevice, {}, None, kBatch))},
      {"EnablePCTDevice", needing(Service::DeviceSetup, numeric(&EnablePCTDevice, {}, None, kBatch))},
      {"RemoveAndScanPCTDevice", needing(Service::DeviceSetup, numeric(&RemoveAndScanPCTDevice, {}, Negative,
                                                                       "exit code of the batch; -1 it cannot be "
                                                                       "started"))},
      {"CapFltSetupFilterDriver",
       needing(Service::DeviceSetup, numeric(&CapFltSetupFilterDriver, {}, Negative,
                                             "0 no mouse collection, else the installer's exit code; -1 it cannot be "
                                             "started"))},
      {"ExecuteMapDevice", needing(Service::RawInput, numeric(&ExecuteMapDevice, {}, None, kService))},
      {"ExecuteFreeDraw", needing(Service::WindowsPrograms, numeric(&ExecuteFreeDraw, {kIndex}, None, kService))},
      {"ExecuteMultiFreeDraw",
       needing(Service::WindowsPrograms, numeric(&ExecuteMultiFreeDraw, {kIndex}, None, kService))},
      {"SkipPCTServicePnp", numeric(&SkipPCTServicePnp, {}, Zero, kService)},
      {"EnterPCTServicePnp", numeric(&EnterPCTServicePnp, {}, Zero, kService)},
      {"ReenumPCTHidDevice", numeric(&ReenumPCTHidDevice, {}, Zero, kService)},
      {"ServicePackStartChkDevChg", numeric(&ServicePackStartChkDevChg, {}, Zero, kService)},
      {"ServicePackStopChkDevChg", numeric(&ServicePackStopChkDevChg, {}, Zero, kService)},
      {"ReenumRawInputDevice", numeric(&ReenumRawInputDevice, {}, Zero, kService)},
      {"EnterPCTServiceRestart", numeric(&EnterPCTServiceRestart, {}, Zero, kService)},
  };
  return table;
}

bool failed(Failure failure, long long result) {
  // Maps an export's result to failure by its Failure kind. For example, result -1 fails under
  // Negative but not under Zero, and 255 fails only under NoMatch.
  switch (failure) {
    case Failure::None: return false;
    case Failure::Zero: return result == 0;
    case Failure::Negative: return result < 0;
    // GetPCTDevNum's no-match value; every other result, 0 included, is success.
    case Failure::NoMatch: return result == 255;
  }
  // Reached only for a value outside the four enumerators.
  return false;
}

// Empty when the export needs no service; otherwise the wording comes from
// platform::services::missing for that service.
std::string unavailable(const Export& e) { return e.needs ? platform::services::missing(*e.needs) : std::string(); }

std::string usage(const std::string& name, const Export& e) {
  // For example, GetPCTDevNum gives "GetPCTDevNum path", and GetPCTTouchPanels gives just its
  // name.
  std::string line = name;
  for (const Param& p : e.params) line += std::string(" ") + p.name;
  return line;
}

}  // namespace capctl
