/*
 * Wraps the system's modal pieces: message boxes reduced to an OK or Yes/No choice, open and save
 * dialogs fed from the layer's filter and folder strings, and popup menus built, tracked and torn
 * down in one call. Each function blocks until the user answers and frees what it created before
 * returning.
 */
#include "modal_dialogs.h"

#include <filesystem>

#include "win32_canvas.h"

namespace ui::win32 {

int ShowMessageBox(HWND owner, const MessageBoxRequest& request) {
  // Only the Yes/No button set passes through; any other button request becomes OK, while the icon
  // bits are kept as given.
  const bool yes_no = (request.type & MB_YESNO) == MB_YESNO;
  const int answer = MessageBoxW(owner, request.text.c_str(), request.caption.c_str(),
                                 (yes_no ? MB_YESNO : MB_OK) | (request.type & MB_ICONMASK));
  // Any other result, including 0 when the box could not be shown, is reported as IDOK.
  return answer == IDYES ? IDYES : answer == IDNO ? IDNO : IDOK;
}

namespace {

// "description\0pattern\0...\0\0", as the common dialogs take their filter.
std::wstring NativeFilter(const std::wstring& filter) {
  std::wstring out;
  for (const auto& [description, pattern] : ParseFilter(filter)) {
    out += description;
    out += L'\0';
    out += pattern;
    out += L'\0';
  }
  // A second null after the last pair ends the list; with no pairs the result is a single null.
  out += L'\0';
  return out;
}

// The initial folder in Windows form (".\" is the current folder) made absolute.
std::wstring StartFolder(const std::wstring& folder) {
  std::error_code error;
  const auto absolute = std::filesystem::absolute(folder.empty() ? L"." : folder, error);
  // On failure the folder goes through unchanged. Example: "" becomes "." and then the current
  // folder's absolute path.
  return error ? folder : absolute.lexically_normal().wstring();
}

}  // namespace

std::optional<std::wstring> ShowFileDialog(HWND owner, const FileDialogRequest& request) {
  const std::wstring filter = NativeFilter(request.filter);
  const std::wstring folder = StartFolder(request.initial_dir);
  std::wstring file = request.file_name;
  // The buffer holds the proposed name with room for the chosen path: at least 32768 characters,
  // or one more than a longer name.
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = folder.c_str();
  dialog.lpstrDefExt = request.default_ext.empty() ? nullptr : request.default_ext.c_str();
  // The program's current folder stays where it was: paths it builds may be relative.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | (request.hide_read_only ? OFN_HIDEREADONLY : 0) |
                 (request.overwrite_prompt ? OFN_OVERWRITEPROMPT : 0);
  const BOOL chosen = request.open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  // The dialog writes a null-terminated path into the buffer; c_str stops at that null and drops
  // the padding.
  return std::wstring(file.c_str());
}

int ShowPopupMenu(HWND owner, const std::vector<MenuItem>& items, Point screen) {
  HMENU menu = CreatePopupMenu();
  std::vector<HBITMAP> bitmaps;
  for (const MenuItem& item : items) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    info.wID = static_cast<UINT>(item.id);
    info.dwTypeData = const_cast<wchar_t*>(item.text.c_str());
    info.fState = item.checked ? MFS_CHECKED : MFS_UNCHECKED;
    if (item.bitmap) {
      if (HBITMAP bitmap = MakeBitmap(*item.bitmap, true)) {
        bitmaps.push_back(bitmap);
        info.fMask |= MIIM_BITMAP;
        info.hbmpItem = bitmap;
      }
    }
    InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &info);
  }
  // The owner must be the foreground window, or the menu stays open when the user clicks elsewhere.
  SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id instead of posting a command; TPM_NONOTIFY
  // keeps the menu's messages from the owner.
  const int chosen = static_cast<int>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0, owner, nullptr));
  DestroyMenu(menu);
  // The bitmaps are deleted only after the menu that shows them is gone.
  for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
  return chosen;
}

}  // namespace ui::win32
