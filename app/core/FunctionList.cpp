// The main window's function list: its rows, the page switch on a click and
// the factory row that F5 adds and F4 removes.
#include "AppState.h"
#include "Libraries.h"
#include "Localization.h"
#include "TestListDlg.h"
#include "resource.h"

namespace {

// Icons are 32 by 32 px.
constexpr int kIconSize = 32;
// In PCT mode the list has three rows, so the clone-image row is inserted after them at row 3.
constexpr int kCloneImageRow = 3;

std::wstring RowText(const wchar_t* key) { return ReadLangString(L"FUNCTION LIST", key); }
std::wstring EdgeRowText() { return ReadLangString(L"COMPESATION_PAGE", L"IDC_COMPESATION_STATIC"); }

void AddIcon(ui::ImageList& images, int id) {
  if (auto icon = ui::LoadIconResource(id, kIconSize, kIconSize)) images.Add(*icon);
}

}  // namespace

ui::ListView& CTestListDlg::FunctionList() const { return Item<ui::ListView>(IDC_FUNCTION_LIST); }

// Maps a clicked row to its item number. In PCT mode they are the same. In resistive mode each
// missing optional row moves later items up by one; with neither optional row, row 3 gives 3+1 = 4
// and row 4 gives 4+1 = 5, then 5+1 = 6.
int CTestListDlg::RowToItem(int row) const {
  if (PCTFlag) return row;
  int item = row;
  if (MultiMonitorRow == 0 && item > 2) ++item;
  if (EdgeRow == 0 && item > 4) ++item;
  return item;
}

// The factory row follows the optional rows in resistive mode.
int CTestListDlg::FactoryRow() const { return PCTFlag ? kCloneImageRow : 4 + MultiMonitorRow + EdgeRow; }

// Rebuilds the rows for the current mode and replaces the image list. Icons are added in row
// order, so each row r uses image r.
void CTestListDlg::RebuildFunctionList() {
  auto& list = FunctionList();
  // The list is emptied below, so no factory row is left.
  FactoryRowShown = 0;
  list.DeleteAllItems();
  images_ = std::make_unique<ui::ImageList>(kIconSize, kIconSize);
  for (int id : {IDI_INFO, IDI_MOUSE, IDI_SOUND}) AddIcon(*images_, id);
  if (MultiMonitorRow) AddIcon(*images_, IDI_MULTIMONITOR);
  AddIcon(*images_, IDI_ADVANCE);
  if (EdgeRow) AddIcon(*images_, IDI_EDGE);
  list.SetImageList(images_.get());
  // The list outlives rebuilds, so its one column is added only on the first.
  if (list.GetColumnCount() == 0) list.InsertColumn(0, L"");
  std::vector<std::wstring> rows = {RowText(L"INFORMATION ITEM"), RowText(L"MOUSE ITEM"), RowText(L"SOUND ITEM")};
  if (!PCTFlag) {
    if (MultiMonitorRow) rows.push_back(RowText(L"MULTIMONITOR ITEM"));
    rows.push_back(RowText(L"ADVANCE ITEM"));
    if (EdgeRow) rows.push_back(EdgeRowText());
  }
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) list.InsertItem(r, rows[r], r);
  list.SetExtendedStyle(list.GetExtendedStyle() | ui::style::LVS_EX_FULLROWSELECT);
  // Row 0, the information row, starts out selected and focused.
  CurrentItem = 0;
  list.SetItemState(0, ui::ListView::kSelected | ui::ListView::kFocused,
                    ui::ListView::kSelected | ui::ListView::kFocused);
  list.SetColumnWidth(0, ui::ListView::kAutoSize);
  StoreTitle();
}

// First clears row 0's selected state, then selects and focuses it and sets the selection mark
// there.
void CTestListDlg::SelectFirstRow() {
  auto& list = FunctionList();
  CurrentItem = 0;
  list.SetItemState(0, 0, ui::ListView::kSelected);
  list.SetItemState(0, ui::ListView::kSelected | ui::ListView::kFocused,
                    ui::ListView::kSelected | ui::ListView::kFocused);
  list.SetSelectionMark(0);
}

void CTestListDlg::ShowAndFocus(SettingsPage& page, bool repaint) {
  if (repaint) page.Invalidate(true);
  page.ShowWindow(true);
  page.SetFocus();
}

// The information page of the current mode, the other one hidden.
void CTestListDlg::ShowInformationPage() {
  (PCTFlag ? static_cast<SettingsPage&>(general) : pct_general).ShowWindow(false);
  ShowAndFocus(PCTFlag ? static_cast<SettingsPage&>(pct_general) : general);
}

// Information and mouse have a resistive and a PCT page each; both are hidden, since either may be
// showing.
void CTestListDlg::HidePagesOf(int item) {
  switch (item) {
    case InformationItem: general.ShowWindow(false), pct_general.ShowWindow(false); break;
    case MouseItem: mouse.ShowWindow(false), pct_mouse.ShowWindow(false); break;
    case SoundItem: sound.ShowWindow(false); break;
    case MultiMonitorItem: monitor.ShowWindow(false); break;
    case AdvanceItem: advance.ShowWindow(false); break;
    case EdgeItem: edge.ShowWindow(false); break;
    // The password dialog asks for this row's page; leaving the row drops the request.
    case FactoryItem: eng.ShowWindow(false), passwd.ShowWindow(false); break;
  }
}

// Clicks are ignored while a tool or search runs and when they miss every row. The old item's
// pages are hidden before CurrentItem changes.
void CTestListDlg::OnFunctionListClick(const ui::Notify& n) {
  if (ToolRunning) return;
  const int row = FunctionList().HitTest(n.point);
  if (row < 0) return;
  const int item = RowToItem(row);
  HidePagesOf(CurrentItem);
  CurrentItem = item;
  // Only resistive mode has serial panels to check.
  if (!PCTFlag) CheckSerialCandidate();
  if (ActiveDevice != 0) ShowItemPage(item);
  else ShowPageForNoDevice(item);
}

// A serial panel may have gone since it was chosen; a lost one is retried.
void CTestListDlg::CheckSerialCandidate() {
  // Both values are 1-based button numbers; a lost serial device is tried when none is active.
  const int candidate = ActiveDevice > 0 ? ActiveDevice.load() : LostSerialDevice.load();
  if (candidate == 0) return;
  const res::Handle h = res::OpenController(candidate - 1);
  // A USB controller needs no presence check here, so ActiveDevice stays as it is.
  if (!res::IsSerialHandle(h)) return;
  if (res::ChkSerDevExist(h)) {
    ActiveDevice = candidate;
    return;
  }
  LostSerialDevice = candidate;
  ActiveDevice = 0;
  MessageBox(L"No touch panel exists.");
}

void CTestListDlg::ShowItemPage(int item) {
  switch (item) {
    case InformationItem: ShowInformationPage(); break;
    case MouseItem:
      (PCTFlag ? static_cast<SettingsPage&>(mouse) : pct_mouse).ShowWindow(false);
      ShowAndFocus(PCTFlag ? static_cast<SettingsPage&>(pct_mouse) : mouse);
      break;
    case SoundItem: ShowAndFocus(sound); break;
    case MultiMonitorItem:
      // In PCT mode this click removes the clone-image row, sets the clone-image registry value to
      // 1 and goes back to the information page.
      if (PCTFlag) {
        FactoryRowShown = 0;
        FunctionList().DeleteItem(kCloneImageRow);
        res::SetCloneImageReg(1);
        ShowInformationPage();
      } else {
        ShowAndFocus(monitor, false);
      }
      break;
    case AdvanceItem: ShowAndFocus(advance); break;
    case EdgeItem: ShowAndFocus(edge); break;
    // Once the factory password was accepted in this run, the factory page opens without asking
    // again.
    case FactoryItem:
      if (FactoryUnlocked) ShowAndFocus(eng);
      else passwd.Open();
      break;
  }
}

// Without a device only the advanced page (its search needs none) and the
// information page are shown.
void CTestListDlg::ShowPageForNoDevice(int item) {
  if (!PCTFlag && item == AdvanceItem) {
    ShowAndFocus(advance);
    return;
  }
  SelectFirstRow();
  ShowInformationPage();
}

// F5 adds the factory row only while it is absent and F4 removes it only while it is present, so
// repeated keys change nothing.
void CTestListDlg::ToggleFactoryRow(int vk) {
  auto& list = FunctionList();
  if (vk == ui::VK_F5 && !FactoryRowShown) {
    AddIcon(*images_, IDI_FACTORY);
    // The row goes after the optional rows; with both shown in resistive mode that is 4+1+1 = 6.
    // Its icon is appended as the image list's seventh, at index 6, matching the row.
    const int row = FactoryRow();
    list.InsertItem(row, PCTFlag ? L"Enable Clone Image" : RowText(L"FACTORY ITEM"), row);
    FactoryRowShown = 1;
    list.SetColumnWidth(0, ui::ListView::kAutoSize);
  } else if (vk == ui::VK_F4 && FactoryRowShown) {
    list.DeleteItem(FactoryRow());
    FactoryRowShown = 0;
  }
}
