#include "exports.h"

#include <array>
#include <type_traits>
#include <utility>

#include "caplib/caplib.h"

namespace capctl {
namespace {

template <typename R, typename... A, std::size_t... I>
std::string invoke(R (*fn)(A...), const std::vector<long>& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    fn(static_cast<A>(args[I])...);
    return {};
  } else {
    return std::to_string(static_cast<long long>(fn(static_cast<A>(args[I])...)));
  }
}

// An export of integer arguments and an integer (or no) result.
template <typename R, typename... A>
Export numeric(R (*fn)(A...)) {
  return {sizeof...(A), [fn](const std::vector<long>& args) { return invoke(fn, args, std::index_sequence_for<A...>{}); }};
}

// An export that fills a caller buffer for a controller index; prints the text
// when it succeeds and the failure value otherwise.
template <std::size_t N, typename F>
Export filling(F fill) {
  return {1, [fill](const std::vector<long>& args) {
            std::array<char, N> buffer{};
            const auto result = fill(static_cast<int>(args[0]), buffer.data());
            return result ? std::string(buffer.data()) : std::to_string(result);
          }};
}

// An export that returns a pointer to library text.
Export text(char* (*fn)(int)) {
  return {1, [fn](const std::vector<long>& args) {
            const char* value = fn(static_cast<int>(args[0]));
            return std::string(value ? value : "");
          }};
}

}  // namespace

const std::map<std::string, Export>& exports() {
  static const std::map<std::string, Export> table = {
      {"InitialPCTReslib", numeric(&InitialPCTReslib)},
      {"ReenumPCTDevice", numeric(&ReenumPCTDevice)},
      {"GetPCTTouchPanels", numeric(&GetPCTTouchPanels)},
      {"GetMouseNumbers", numeric(&GetMouseNumbers)},
      {"GetUSBNumbers", numeric(&GetUSBNumbers)},
      {"GetPCTNumbers", numeric(&GetPCTNumbers)},
      {"GetPCTControllerName", filling<30>([](int i, char* b) { return GetPCTControllerName(i, b, 30); })},
      {"GetPCTMouseVidPid", filling<520>([](int i, char* b) { return GetPCTMouseVidPid(i, b); })},
      {"GetDevPath", text(&GetDevPath)},
      {"GetVID", numeric(&GetVID)},
      {"GetPID", numeric(&GetPID)},
      {"ClosePCTController", numeric(&ClosePCTController)},
      {"GetCurrPOSMode", numeric(&GetCurrPOSMode)},
      {"SetCurrPOSMode", numeric(&SetCurrPOSMode)},
      {"SetHybrid2", numeric(&SetHybrid2)},
      {"AutoSetHybrid2", numeric(&AutoSetHybrid2)},
      {"AutoSetMouseMode", numeric(&AutoSetMouseMode)},
      {"SendCmdSwitch", numeric(&SendCmdSwitch)},
      {"SendFlip", numeric(&SendFlip)},
      {"Send2FingerDelay", numeric(&Send2FingerDelay)},
      {"ResetCurrDevice", numeric(&ResetCurrDevice)},
      {"GetCurrFWID", numeric(&GetCurrFWID)},
      {"GetFWID", text(&GetFWID)},
      {"GetPCTFW", filling<16>([](int i, char* b) { return GetPCTFW(i, b); })},
      {"GetCurrFWRev", numeric(&GetCurrFWRev)},
      {"GetCurrXMLID", numeric(&GetCurrXMLID)},
      {"GetXMLID1", numeric(&GetXMLID1)},
      {"GetXMLID2", numeric(&GetXMLID2)},
      {"GetCurrAllParamasFlash", numeric(&GetCurrAllParamasFlash)},
      {"InitDefaultParamas", numeric(&InitDefaultParamas)},
      {"WriteToFlash", numeric(&WriteToFlash)},
      {"ChkCurrHidDeviceParamas", numeric(&ChkCurrHidDeviceParamas)},
      {"ClearParamFromFlash", numeric(&ClearParamFromFlash)},
      {"GetCurrAllParamasReg", numeric(&GetCurrAllParamasReg)},
      {"SetCurrAllParamas", numeric(&SetCurrAllParamas)},
      {"SetDefaultParamas", numeric(&SetDefaultParamas)},
      {"SendPOSConfig", numeric(&SendPOSConfig)},
      {"SetDoubleClick", numeric(&SetDoubleClick)},
      {"SetDoubleClickArea", numeric(&SetDoubleClickArea)},
      {"SetDoubleClickSpeed", numeric(&SetDoubleClickSpeed)},
      {"GetDigitizer", numeric(&GetDigitizer)},
      {"GetBeepOn", numeric(&GetBeepOn)},
      {"GetPlayMethod", numeric(&GetPlayMethod)},
      {"GetFrequency", numeric(&GetFrequency)},
      {"GetDuration", numeric(&GetDuration)},
      {"GetClickMode", numeric(&GetClickMode)},
      {"GetDisableRight", numeric(&GetDisableRight)},
      {"GetRightTime", numeric(&GetRightTime)},
      {"GetRightRange", numeric(&GetRightRange)},
      {"GetRightDownPopUp", numeric(&GetRightDownPopUp)},
      {"GetEnable", numeric(&GetEnable)},
      {"GetHidEnable", numeric(&GetHidEnable)},
      {"GetEnableMouseSync", numeric(&GetEnableMouseSync)},
      {"GetPCTScreenNumber", numeric(&GetPCTScreenNumber)},
      {"GetRescan", numeric(&GetRescan)},
      {"SetDigitizer", numeric(&SetDigitizer)},
      {"SetBeepOn", numeric(&SetBeepOn)},
      {"SetPlayMethod", numeric(&SetPlayMethod)},
      {"SetFrequency", numeric(&SetFrequency)},
      {"SetDuration", numeric(&SetDuration)},
      {"SetPCTScreenNumber", numeric(&SetPCTScreenNumber)},
      {"SetClickMode", numeric(&SetClickMode)},
      {"SetDisableRight", numeric(&SetDisableRight)},
      {"SetRightTime", numeric(&SetRightTime)},
      {"SetRightRange", numeric(&SetRightRange)},
      {"SetRightDownPopUp", numeric(&SetRightDownPopUp)},
      {"SetEnable", numeric(&SetEnable)},
      {"SetHidEnable", numeric(&SetHidEnable)},
      {"SetEnableMouseSync", numeric(&SetEnableMouseSync)},
      {"GetPCTScreens", numeric(&GetPCTScreens)},
      {"GetPCTScreenRotation", numeric(&GetPCTScreenRotation)},
      {"SendCurrDisplayNum", numeric(&SendCurrDisplayNum)},
      {"GetFilterDriverNumbers", numeric(&GetFilterDriverNumbers)},
      {"CheckPCTDigimonReg", numeric(&CheckPCTDigimonReg)},
      {"GetPCTDigimonScreenNumReg", numeric(&GetPCTDigimonScreenNumReg)},
      {"SetPCTDigiScreensReg", numeric(&SetPCTDigiScreensReg)},
      {"SetAllPCTScreenNum", numeric(&SetAllPCTScreenNum)},
  };
  return table;
}

}  // namespace capctl
