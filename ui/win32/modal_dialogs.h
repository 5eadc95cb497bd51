// The system's modal pieces: message boxes, open and save dialogs, popup menus.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "windows_api.h"

namespace ui::win32 {

// IDOK, IDYES or IDNO.
int ShowMessageBox(HWND owner, const MessageBoxRequest& request);
std::optional<std::wstring> ShowFileDialog(HWND owner, const FileDialogRequest& request);
// The chosen item's id, or 0 when dismissed.
int ShowPopupMenu(HWND owner, const std::vector<MenuItem>& items, Point screen);

}  // namespace ui::win32
