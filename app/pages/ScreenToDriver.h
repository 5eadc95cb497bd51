// Sends the display table to the resistive drivers: each entry's area in the
// 0..65535 coordinates of the primary display, to the touch manager
// "\\.\PanelCtl" and the HID filter manager "\\.\ResFiltCtl".
#pragma once
#include "DisplayTable.h"

// 1 when every open driver took every entry (or neither driver is there); 0
// at the first entry a driver refuses, leaving the rest unsent.
int ScreenToDriver(const DisplayTable& table);
