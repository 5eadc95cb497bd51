// The file dialog of the touch-information transfers: "bin File (*.bin)",
// starting in the current folder, which the program's own folder replaces
// again afterwards whatever the user chose.
#pragma once
#include <optional>
#include <string>

#include "ui/window.h"

enum class BinFileDialogKind { Open, Save };

// The chosen path, or nullopt when cancelled or when the program's own folder
// cannot be found (then no dialog is shown).
std::optional<std::wstring> AskForBinFile(ui::Window* owner, BinFileDialogKind kind);
