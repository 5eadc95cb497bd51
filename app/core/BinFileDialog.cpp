/*
 * Asks for a .bin path through the platform's open or save dialog, then moves the current folder
 * back to the program's own folder.
 */
#include "BinFileDialog.h"

#include <filesystem>
#include <system_error>

#include "platform/process.h"
#include "ui/app.h"

std::optional<std::wstring> AskForBinFile(ui::Window* owner, BinFileDialogKind kind) {
  const std::string program_dir = platform::process::own_directory();
  // Without the program's folder there is nothing to restore afterwards, so no dialog is shown.
  if (program_dir.empty()) return std::nullopt;
  ui::FileDialogRequest request;
  request.open = kind == BinFileDialogKind::Open;
  request.filter = L"bin File (*.bin)|*.bin||";
  request.initial_dir = L".\\";
  request.hide_read_only = true;
  request.overwrite_prompt = true;
  std::optional<std::wstring> chosen = ui::FileDialog(owner, request);
  // The dialog may have moved the current folder to the file's folder.
  std::error_code ignored;
  // The error_code overload keeps a failed restore from throwing; the chosen path is returned
  // either way.
  std::filesystem::current_path(program_dir, ignored);
  return chosen;
}
