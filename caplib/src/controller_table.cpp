/*
 * Holds the one process-wide controller table and exposes its counts and record fields as C
 * exports. Most exports check the index against the enumerated count and answer zero, null or
 * false beyond it. GetDevPath, GetFWID and GetPCTFW check only against the nine fixed slots, so
 * they can read records past the count.
 */
#include "controller_table.h"

#include <algorithm>

#include "caplib/caplib.h"

namespace caplib {

ControllerTable& table() {
  static ControllerTable instance;
  return instance;
}

ControllerRecord* controller(int index) {
  // Only the low 8 bits select the slot: index 257 selects slot 1, and negative indexes also
  // reduce to 0-255 before the count check.
  const int slot = index & 0xFF;
  return slot < table().count ? &table().records[static_cast<std::size_t>(slot)] : nullptr;
}

}  // namespace caplib

using caplib::controller;
using caplib::table;

namespace {

// Slots 0-8 exist whatever the count; the pointer exports read them directly.
caplib::ControllerRecord* slot(int index) {
  return index >= 0 && index < caplib::kMaxControllers ? &table().records[static_cast<std::size_t>(index)] : nullptr;
}

// A field of a present controller's record; zero for any other index.
template <typename T>
T field_of(int index, T caplib::ControllerRecord::*member) {
  const auto* record = controller(index);
  return record ? record->*member : T{};
}

}  // namespace

extern "C" {

int GetPCTTouchPanels(void) { return table().count; }
int GetMouseNumbers(void) { return table().mouse_count; }
unsigned int GetUSBNumbers(void) { return table().usb_count; }
int GetPCTNumbers(void) { return table().physical_count; }

int GetPCTControllerName(int index, char* buffer, int size) {
  if (buffer == nullptr) return 0;
  // The whole buffer is zeroed before any check, so a refused call with a positive size still
  // leaves an empty string.
  for (int i = 0; i < size; ++i) buffer[i] = '\0';
  if (index < 0 || index >= table().count || size <= 0) return 0;
  const std::string_view name = table().records[static_cast<std::size_t>(index)].name.view();
  // A name that does not fit together with its terminator is refused rather than cut; the zeroed
  // buffer supplies the terminator.
  if (name.size() + 1 > static_cast<std::size_t>(size)) return 0;
  name.copy(buffer, name.size());
  return 1;
}

unsigned char GetPCTDevNum(const char* path) {
  if (path == nullptr) return 255;
  const std::string_view text(path);
  for (int i = 0; i < table().count; ++i) {
    const auto& id = table().records[static_cast<std::size_t>(i)].unique_id;
    // The first record whose non-empty unique id occurs anywhere in the path wins; 255 means no
    // record matched.
    if (!id.empty() && text.find(id.view()) != std::string_view::npos) return static_cast<unsigned char>(i);
  }
  return 255;
}

int GetPCTMouseVidPid(int index, char* buffer) {
  if (index < 0 || index >= table().count || buffer == nullptr) return 0;
  const auto& id = table().records[static_cast<std::size_t>(index)].mouse_hardware_id;
  // Copies all 520 bytes of the field, including the terminator and padding, so the buffer has to
  // hold 520 bytes.
  std::copy(id.bytes.begin(), id.bytes.end(), buffer);
  return 1;
}

char* GetDevPath(int index) {
  auto* record = slot(index);
  return record ? record->device_path.data() : nullptr;
}

unsigned short GetVID(int index) { return field_of(index, &caplib::ControllerRecord::vendor_id); }

unsigned short GetPID(int index) { return field_of(index, &caplib::ControllerRecord::product_id); }

char* GetFWID(int index) {
  auto* record = slot(index);
  return record ? record->firmware_text.data() : nullptr;
}

int GetPCTFW(int index, char* buffer) {
  auto* record = slot(index);
  if (record == nullptr || buffer == nullptr) return 0;
  const std::string_view text = record->firmware_text.view();
  text.copy(buffer, text.size());
  // Returns the text length without the terminator it writes.
  buffer[text.size()] = '\0';
  return static_cast<int>(text.size());
}

unsigned short GetXMLID1(int index) { return field_of(index, &caplib::ControllerRecord::xml_id1); }

unsigned short GetXMLID2(int index) { return field_of(index, &caplib::ControllerRecord::xml_id2); }

}  // extern "C"

void ClosePCTController(int index) {
  // Only clears the open marker; the record and the count stay as they are.
  if (index >= 0 && index < table().count) table().records[static_cast<std::size_t>(index)].open_marker = 0;
}
