// Message numbers, command and notification codes, keys and dialog results.
#pragma once
#include <cstdint>

namespace ui {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Messages that pages send or post to windows by number.
enum : unsigned {
  WM_DESTROY = 0x0002,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ICONERASEBKGND = 0x0027,  // wparam: the Canvas* being painted
  WM_QUERYDRAGICON = 0x0037,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_DISPLAYCHANGE = 0x007E,
  WM_DEVICECHANGE = 0x0219,
  WM_USER = 0x0400,
};

// WM_DEVICECHANGE's event (wparam): the set or state of device nodes changed.
inline constexpr WParam DBT_DEVNODES_CHANGED = 0x0007;

// Dialog results and standard command ids.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Command notification codes (OnCommand's code).
enum : int { BN_CLICKED = 0, CBN_SELCHANGE = 1, EN_CHANGE = 0x0300 };

// Notification codes (OnNotify's code).
enum : int {
  NM_CLICK = -2,
  NM_DBLCLK = -3,
  NM_CUSTOMDRAW = -12,
  NM_RELEASEDCAPTURE = -16,
  LVN_ITEMCHANGED = -101,
};

// Virtual keys the pages look at.
enum : int {
  VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_F4 = 0x73, VK_F5 = 0x74,
};

}  // namespace ui
