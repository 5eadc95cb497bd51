/*
 * Builds the process-wide display table. EnumerateDisplays fills it from the monitors and derives
 * the primary size and overall bounds. ReadSplitSettings checks the registry split against that
 * table, so it must run after enumeration. ApplySplit then carves the chosen entry into parts
 * appended after the monitors. FindDisplayEntry maps a label such as "2-1" back to its entry.
 */
#include "DisplayTable.h"

#include <algorithm>
#include <cwchar>

#include "platform/registry.h"

DisplayTable Displays;
platform::display::Rect DisplayBounds;
std::int32_t PrimaryWidth = 0, PrimaryHeight = 0;
std::uint32_t SplitDisplay = 0, SplitType = 0, SplitNumber = 0;

namespace {

using platform::display::Rect;

constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";
constexpr std::uint32_t kMaxParts = 4;

// Labels are cut to kLabelLength characters including the terminator; the second number is used
// only by the two-number formats.
void SetLabel(int entry, const wchar_t* format, int a, int b = 0) {
  std::swprintf(Displays.label[entry], kLabelLength, format, a, b);
}

// The first entry seeds the bounds and later ones only widen them; with no entries the bounds stay
// all zero.
void ComputeBounds() {
  DisplayBounds = {};
  for (int i = 0; i < Displays.count; ++i) {
    const Rect& r = Displays.rect[i];
    DisplayBounds.left = i == 0 ? r.left : std::min(DisplayBounds.left, r.left);
    DisplayBounds.top = i == 0 ? r.top : std::min(DisplayBounds.top, r.top);
    DisplayBounds.right = i == 0 ? r.right : std::max(DisplayBounds.right, r.right);
    DisplayBounds.bottom = i == 0 ? r.bottom : std::max(DisplayBounds.bottom, r.bottom);
  }
}

void ClearSplit() { SplitDisplay = SplitType = SplitNumber = 0; }

// A value missing from the key reads as 0, which the split checks treat as no split.
std::uint32_t ReadValue(const char* name) { return platform::registry::get_dword(kSettingsKey, name).value_or(0); }

// Part i (1 .. parts-1) of [from, to) divided into `parts`.
std::int32_t PartStart(std::int32_t from, std::int32_t to, std::int32_t i, std::int32_t parts) {
  // Integer division places the boundaries, and i == parts gives exactly `to`, so the last part
  // ends on the display's edge; 0..1920 in 3 parts starts parts at 640 and 1280.
  return from + (to - from) * i / parts;
}

}  // namespace

void EnumerateDisplays() {
  Displays = {};
  PrimaryWidth = PrimaryHeight = 0;
  for (const auto& monitor : platform::display::monitors()) {
    if (Displays.count == kMaxDisplayEntries) break;
    Displays.rect[Displays.count] = monitor.rect;
    SetLabel(Displays.count, L"%d", Displays.count + 1);
    ++Displays.count;
  }
  // The primary is the first entry whose top-left is the origin, so its right and bottom are its
  // width and height; if no entry sits there, both stay 0.
  for (int i = 0; i < Displays.count; ++i)
    if (Displays.rect[i].left == 0 && Displays.rect[i].top == 0) {
      PrimaryWidth = Displays.rect[i].right;
      PrimaryHeight = Displays.rect[i].bottom;
      break;
    }
  ComputeBounds();
}

// A split of fewer than two parts, or of a display that is no longer
// attached, leaves the table as enumerated.
void ApplySplit() {
  const std::uint32_t k = SplitDisplay, type = SplitType;
  // A grid always has four parts; columns and rows take the stored number, capped at four.
  const std::uint32_t parts = type == SplitGrid ? kMaxParts : std::min(SplitNumber, kMaxParts);
  const int n = Displays.count;
  // The split must fit the nine-entry table: with n entries and c parts it goes ahead only while n
  // + c is at most 9.
  if (k == 0 || k > static_cast<std::uint32_t>(n) || type == NoSplit || type > SplitGrid || parts < 2 ||
      n + parts >= 10)
    return;
  const int c = static_cast<int>(parts);
  Rect& whole = Displays.rect[k - 1];
  const Rect r = whole;
  if (type == SplitGrid) {
    const std::int32_t mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    // The entry itself keeps the top-left quarter; top-right, bottom-left and bottom-right are
    // appended and labelled k-2 to k-4.
    const Rect quarters[] = {{mx, r.top, r.right, my}, {r.left, my, mx, r.bottom}, {mx, my, r.right, r.bottom}};
    for (int i = 0; i < 3; ++i) {
      Displays.rect[n + i] = quarters[i];
      SetLabel(n + i, L"%d-%d", static_cast<int>(k), i + 2);
    }
    whole.right = r.left + (r.right - r.left) / 2;
    whole.bottom = r.top + (r.bottom - r.top) / 2;
  } else {
    const bool columns = type == SplitColumns;
    // Example: display 1 at 0..1920 split into 3 columns keeps 0..640 as "1-1" and appends
    // 640..1280 as "1-2" and 1280..1920 as "1-3".
    for (int i = 1; i < c; ++i) {
      Rect part = r;
      if (columns) {
        part.left = PartStart(r.left, r.right, i, c);
        part.right = PartStart(r.left, r.right, i + 1, c);
      } else {
        part.top = PartStart(r.top, r.bottom, i, c);
        part.bottom = PartStart(r.top, r.bottom, i + 1, c);
      }
      Displays.rect[n + i - 1] = part;
      SetLabel(n + i - 1, L"%d-%d", static_cast<int>(k), i + 1);
    }
    if (columns) whole.right = PartStart(r.left, r.right, 1, c);
    else whole.bottom = PartStart(r.top, r.bottom, 1, c);
  }
  SetLabel(static_cast<int>(k) - 1, L"%d-1", static_cast<int>(k));
  // Each split adds c - 1 entries after the existing ones, so each call must follow a fresh
  // EnumerateDisplays.
  Displays.count = static_cast<std::uint8_t>(n + c - 1);
}

void ReadSplitSettings() {
  ClearSplit();
  if (platform::registry::open_key(kSettingsKey) != platform::registry::Status::Ok) return;
  SplitDisplay = ReadValue("SplitDisplay");
  // Each failed check clears all three values rather than keeping a partial split.
  if (SplitDisplay == 0 || SplitDisplay > Displays.count) return ClearSplit();
  SplitType = ReadValue("SplitType");
  if (SplitType < SplitColumns || SplitType > SplitGrid) return ClearSplit();
  SplitNumber = SplitType == SplitGrid ? kMaxParts : ReadValue("SplitNumber");
  if (SplitNumber > kMaxParts) ClearSplit();
}

bool StoreSplitSettings() {
  if (platform::registry::open_key(kSettingsKey) != platform::registry::Status::Ok) return false;
  platform::registry::set_dword(kSettingsKey, "SplitDisplay", SplitDisplay);
  platform::registry::set_dword(kSettingsKey, "SplitType", SplitType);
  platform::registry::set_dword(kSettingsKey, "SplitNumber", SplitNumber);
  return true;
}

int FindDisplayEntry(const std::wstring& label) {
  for (int i = 0; i < Displays.count; ++i)
    if (label == Displays.label[i]) return i;
  return -1;
}
