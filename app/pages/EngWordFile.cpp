// The factory page's word file: the current words loaded from and saved to a
// touch-information file.
#include <cerrno>
#include <system_error>

#include "BinFileDialog.h"
#include "EngDlg.h"
#include "TouchInfoFile.h"
#include "TouchWords.h"
#include "platform/os.h"
#include "resource.h"

namespace {
std::wstring FileErrorText(const std::wstring& error) { return error + L"\r\n"; }
}  // namespace

// A file that cannot be opened or is refused (its size, its checksum, a
// value that is no word) changes none of the words the page holds.
void EngDlg::OnLoadFile() {
  EnableItems({IDC_LOAD_FILE}, false);
  const auto path = AskForBinFile(this, BinFileDialogKind::Open);
  if (!path) return EnableItems({IDC_LOAD_FILE}, true);
  TouchWords loaded{};
  const TouchInfoLoad result = LoadTouchInfoFile(*path, loaded);
  EnableItems({IDC_LOAD_FILE}, true);
  if (result.status == TouchInfoLoad::CannotOpen) {
    MessageBox(FileErrorText(result.error));
    return;
  }
  if (result.status != TouchInfoLoad::Loaded) {
    MessageBox(L"Invalid file to load.");
    return;
  }
  if (ListMode != kNothingRead) KeepPreviousWords();
  CurrentWords = loaded;
  if (ListMode == kNothingRead) ListMode = kWordsRead;
  ShowWords(1, CurrentWords);
}

void EngDlg::OnSaveFile() {
  EnableItems({IDC_SAVE_FILE}, false);
  if (const auto chosen = AskForBinFile(this, BinFileDialogKind::Save)) {
    const auto path = FitTouchPath(*chosen, true);
    const auto error = path ? SaveTouchInfoFile(*path, CurrentWords)
                            : platform::os::from_utf8(std::generic_category().message(ENAMETOOLONG));
    if (error) MessageBox(FileErrorText(*error));
  }
  EnableItems({IDC_SAVE_FILE}, true);
}
