// The multi-monitor page's table of displays: the monitors as the system
// enumerates them, one of which may be split into touch areas, and the split
// settings kept in the registry. Process-wide; only the page and its display
// buttons use it, on the GUI thread.
#pragma once
#include <cstdint>
#include <string>

#include "platform/display.h"

inline constexpr int kMaxDisplayEntries = 9;
inline constexpr int kLabelLength = 20;

struct DisplayTable {
  std::uint8_t count = 0;
  wchar_t label[kMaxDisplayEntries][kLabelLength] = {};
  platform::display::Rect rect[kMaxDisplayEntries] = {};
};

extern DisplayTable Displays;
// Smallest left and top, largest right and bottom of the enumerated displays.
extern platform::display::Rect DisplayBounds;
// Size of the display at (0, 0): the scale of the drivers' 0..65535 coordinates.
extern std::int32_t PrimaryWidth, PrimaryHeight;

// 1-based entry of the split display (0: none); 0 none, 1 columns, 2 rows,
// 3 a 2 x 2 grid; number of parts.
extern std::uint32_t SplitDisplay, SplitType, SplitNumber;
enum SplitKind : std::uint32_t { NoSplit = 0, SplitColumns = 1, SplitRows = 2, SplitGrid = 3 };

// Empties the table and fills it with the monitors, at most nine; then the
// primary size and the bounds.
void EnumerateDisplays();
// Splits the entry named by the split settings into its parts, when they fit.
void ApplySplit();
// The split settings from the registry, each checked against the displays
// enumerated now; anything invalid means no split.
void ReadSplitSettings();
// Stores the split settings; false when the key cannot be opened.
bool StoreSplitSettings();
// The 0-based entry whose label is exactly `label`, or -1.
int FindDisplayEntry(const std::wstring& label);
