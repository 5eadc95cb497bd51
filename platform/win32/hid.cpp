// HID class services through SetupAPI and hid.dll. Feature reports are padded
// to the collection's feature-report length, which Windows requires.
#include <windows.h>
// MinGW's HID headers declare C functions without C linkage.
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include <algorithm>

#include "device_info_set.h"
#include "platform/hid.h"
#include "wide_text.h"

namespace platform::hid {
namespace {

// The Device's impl is the HANDLE that open stored in it.
HANDLE handle_of(const Device& device) { return device.impl(); }

// Gets the collection's capabilities through its preparsed data. It returns nullopt for an empty
// device or a failed call.
std::optional<HIDP_CAPS> caps_of(const Device& device) {
  PHIDP_PREPARSED_DATA preparsed = nullptr;
  if (!device || !HidD_GetPreparsedData(handle_of(device), &preparsed)) return std::nullopt;
  HIDP_CAPS caps{};
  const NTSTATUS status = HidP_GetCaps(preparsed, &caps);
  // The preparsed data is freed before the status is checked, so it is released on both paths.
  HidD_FreePreparsedData(preparsed);
  if (status != HIDP_STATUS_SUCCESS) return std::nullopt;
  return caps;
}

}  // namespace

std::optional<std::vector<InterfaceInfo>> list_interfaces() {
  GUID hid_class;
  HidD_GetHidGuid(&hid_class);
  const win32::DeviceInfoSet set(SetupDiGetClassDevsW(&hid_class, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
  auto entries = win32::present_interfaces(set, hid_class);
  if (!entries) return std::nullopt;
  std::vector<InterfaceInfo> interfaces;
  for (auto& entry : *entries) {
    // An interface without a physical device object name is kept with an empty name.
    const auto pdo = win32::property(set, entry.device, SPDRP_PHYSICAL_DEVICE_OBJECT_NAME);
    interfaces.push_back({entry.path, pdo ? pdo->front() : std::string()});
  }
  return interfaces;
}

Device open(const std::string& path, Access access) {
  // For any access other than ReadWrite, the device is opened with no read or write rights at all.
  const DWORD rights = access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE : 0;
  HANDLE handle = CreateFileW(win32::wide(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Device();
  // The handle is closed with CloseHandle when the last copy of the Device releases it.
  return Device(std::shared_ptr<void>(handle, CloseHandle));
}

std::optional<Attributes> attributes(const Device& device) {
  HIDD_ATTRIBUTES attributes{};
  attributes.Size = sizeof attributes;
  if (!device || !HidD_GetAttributes(handle_of(device), &attributes)) return std::nullopt;
  return Attributes{attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
}

std::optional<Capabilities> capabilities(const Device& device) {
  const auto caps = caps_of(device);
  if (!caps) return std::nullopt;
  return Capabilities{caps->UsagePage, caps->Usage, caps->InputReportByteLength, caps->OutputReportByteLength,
                      caps->FeatureReportByteLength};
}

bool set_feature(const Device& device, std::span<const std::uint8_t> report) {
  const auto caps = caps_of(device);
  // The report must be non-empty and no longer than the feature-report length. The buffer is
  // zero-filled to that length, so for a length of 9 a 3-byte report gets 6 zero bytes appended.
  if (!caps || report.empty() || report.size() > caps->FeatureReportByteLength) return false;
  std::vector<std::uint8_t> buffer(caps->FeatureReportByteLength, 0);
  std::copy(report.begin(), report.end(), buffer.begin());
  return HidD_SetFeature(handle_of(device), buffer.data(), static_cast<ULONG>(buffer.size()));
}

bool get_feature(const Device& device, std::span<std::uint8_t> report) {
  const auto caps = caps_of(device);
  if (!caps || report.empty() || report.size() > caps->FeatureReportByteLength) return false;
  std::vector<std::uint8_t> buffer(caps->FeatureReportByteLength, 0);
  // The first byte is the report id, so only it is carried into the request buffer.
  buffer[0] = report[0];
  if (!HidD_GetFeature(handle_of(device), buffer.data(), static_cast<ULONG>(buffer.size()))) return false;
  // Only as many bytes as the caller's span holds are copied back; the rest of the padded report
  // is dropped.
  std::copy_n(buffer.begin(), report.size(), report.begin());
  return true;
}

std::optional<std::u16string> indexed_string(const Device& device, int index) {
  // USB string descriptors hold at most 126 characters.
  wchar_t text[127] = {};
  // The size is given in bytes, less one character, so a terminator always remains. That is 254
  // bytes minus 2, so 252 bytes are passed.
  if (!device || !HidD_GetIndexedString(handle_of(device), static_cast<ULONG>(index), text, sizeof text - sizeof(wchar_t)))
    return std::nullopt;
  // wchar_t is 16 bits on Windows, so the text can be read as char16_t.
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

}  // namespace platform::hid
