/*
 * Implements the factory page's sensitivity and sensor controls and its word list; the word-table
 * and word-file handlers are dispatched from OnCommand and OnUserMessage. Combo selections turn
 * into word 62 and 61 values through parallel item and value tables. Those values are written to
 * the active controller and read back into the cached values. The word list shows the current
 * words, plus the previous ones once a second set is kept, with ListMode recording which columns
 * hold data. Every controller exchange goes through LibCall.
 */
#include "EngDlg.h"

#include <iterator>
#include <string>

#include "AppState.h"
#include "EepromWordNames.h"
#include "Libraries.h"
#include "LibraryLock.h"
#include "Localization.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "TouchWords.h"
#include "resource.h"

namespace {
const Caption kCaptions[] = {
    {IDC_SENSITIVITY_STATIC, L"FACTORY_PAGE", L"IDC_SENSITIVITY_STATIC"},
    {IDC_AUTO_SENSE, L"FACTORY_PAGE", L"IDC_AUTO_SENSE"},
    {IDC_READ_ALL, L"FACTORY_PAGE", L"IDC_READ_ALL"},
    {IDC_WRITE_ALL, L"FACTORY_PAGE", L"IDC_WRITE_ALL"},
    {IDC_LOAD_FILE, L"FACTORY_PAGE", L"IDC_LOAD_FILE"},
    {IDC_SAVE_FILE, L"FACTORY_PAGE", L"IDC_SAVE_FILE"},
    {IDC_CHANGE_VALUE, L"FACTORY_PAGE", L"IDC_CHANGE_VALUE"},
    {IDC_DRAW_CALIB_DATA, L"FACTORY_PAGE", L"IDC_DRAW_CALIB_DATA"},
};

struct WordColumn {
  const wchar_t* key;
  int width;  // 0: the rest of the list
};
const WordColumn kColumns[] = {
    {L"ADDRESS_ITEM_NAME", 70}, {L"VALUE_ITEM1_NAME", 50}, {L"VALUE_ITEM2_NAME", 50}, {L"COMMENT_ITEM_NAME", 0}};
// The three fixed widths, 70 + 50 + 50; the comment column gets the list's client width minus
// this, e.g. 210 on a 400-pixel list.
constexpr int kFixedColumnsWidth = 190;
constexpr int kCommentColumn = 3;
constexpr const wchar_t* kNoWord = L"xxxx";

// Sensitivity items and the word 62 values they stand for; a value selects
// the first item at or above it.
const wchar_t* const kSensitivityItems[] = {L"Lowest--100", L"200", L"300", L"400", L"Normal--600", L"800", L"Highest-1000"};
// Parallel to kSensitivityItems and ascending, which SensitivityItem relies on.
constexpr int kSensitivities[] = {100, 200, 300, 400, 600, 800, 1000};
constexpr int kDefaultSensitivityValue = 200;

// Sensor patterns and their word 61 values; the last item stands for any other value.
const wchar_t* const kSensorItems[] = {L"UL  UR  Wip  LL  LR", L"UL  UR  Wip  LR  LL", L"X  Y  X  Y", L"X  Y  Y  X",
                                       L"X  X  Y  Y",          L"Unknow"};
// Parallel to the first five sensor items; the "Unknow" item has no value here.
constexpr int kSensorTypes[] = {0x51, 0x53, 0x54, 0x55, 0x56};
constexpr int kUnknownSensorItem = static_cast<int>(std::size(kSensorTypes));

// Example: 500 selects item 4, "Normal--600"; anything above 800, 1200 say, falls through to the
// last item.
int SensitivityItem(int sensitivity) {
  const int last = static_cast<int>(std::size(kSensitivities)) - 1;
  for (int item = 0; item < last; ++item)
    if (sensitivity <= kSensitivities[item]) return item;
  return last;
}

// No selection (-1) or an out-of-range item writes 200.
int SensitivityOfItem(int item) {
  return item >= 0 && item < static_cast<int>(std::size(kSensitivities)) ? kSensitivities[item] : kDefaultSensitivityValue;
}

int SensorItem(int sensor_type) {
  for (int item = 0; item < kUnknownSensorItem; ++item)
    if (sensor_type == kSensorTypes[item]) return item;
  return kUnknownSensorItem;
}

// Choosing the "Unknow" item writes the first pattern's value, 0x51.
int SensorTypeOfItem(int item) { return item >= 0 && item < kUnknownSensorItem ? kSensorTypes[item] : kSensorTypes[0]; }

void FillList(ui::ComboBox& box, std::span<const wchar_t* const> items) {
  box.ResetContent();
  for (const wchar_t* item : items) box.AddString(item);
}

}  // namespace

EngDlg::EngDlg() : SettingsPage(IDD_ENG_DLG) {}

// Null when the parent is not the main window, and then no cancel handler is installed.
CTestListDlg* EngDlg::MainWindow() const { return dynamic_cast<CTestListDlg*>(GetParent()); }

bool EngDlg::ControllerPresent() { return ActiveDevice >= 1 && ActiveDevice <= res::GetTouchPanels(); }

int EngDlg::ReadWord(int address) { return LibCall([&] { return ReadEepromWord(ActiveDevice - 1, address); }); }

bool EngDlg::WriteWord(int address, int value) {
  // ControllerPresent is checked under the same lock as the write, so the panel count is read in
  // the same exchange.
  return LibCall([&] { return ControllerPresent() && WriteEepromWord(ActiveDevice - 1, address, value) == 1; });
}

bool EngDlg::OnInitDialog() {
  SubclassDlgItem(IDC_EEPROM_LIST, word_list_);
  FillList(Item<ui::ComboBox>(IDC_SENSITIVITY_COMBO), kSensitivityItems);
  FillList(Item<ui::ComboBox>(IDC_SENSOR_COMBO), kSensorItems);
  // Until words are read or loaded, the value columns show only placeholders.
  ListMode = kNothingRead;
  // A cancelled value dialog gives the word buttons back.
  if (CTestListDlg* main = MainWindow()) main->edit_value.SetCancelHandler([this] { EnableWordButtons(true); });
  return SettingsPage::OnInitDialog();
}

void EngDlg::UpdateGUILanguage() {
  BuildWordList();
  ShowItems({IDC_SENSITIVITY_COMBO, IDC_SENSOR_COMBO, IDC_EEPROM_LIST}, true);
  ApplyCaptions(kCaptions);
  ApplyFontToAll();
}

// The columns are built afresh, so a language change renames them; rows
// keep showing the words the page holds.
void EngDlg::BuildWordList() {
  word_list_.SetExtendedStyle(word_list_.GetExtendedStyle() | ui::style::LVS_EX_GRIDLINES | ui::style::LVS_EX_FULLROWSELECT);
  word_list_.DeleteAllItems();
  while (word_list_.GetColumnCount() > 0) word_list_.DeleteColumn(0);
  const int list_width = word_list_.GetClientRect().Width();
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
    word_list_.InsertColumn(c, ReadLangString(L"FACTORY_PAGE", kColumns[c].key));
    word_list_.SetColumnWidth(c, kColumns[c].width ? kColumns[c].width : list_width - kFixedColumnsWidth);
  }
  for (int address = 0; address < kTouchWordCount; ++address) {
    word_list_.InsertItem(address, std::to_wstring(address));
    // kNoWord marks a value not yet read; the comment column is filled from EepromWordName
    // whatever ListMode is.
    word_list_.SetItemText(address, 1, kNoWord);
    word_list_.SetItemText(address, 2, kNoWord);
    word_list_.SetItemText(address, kCommentColumn, EepromWordName(address));
  }
  // Rebuilding deletes all rows, so the values are shown again from the words the page holds.
  if (ListMode != kNothingRead) ShowWords(1, CurrentWords);
  if (ListMode == kComparing) ShowWords(2, PreviousWords);
}

// `words` must hold at least kTouchWordCount entries.
void EngDlg::ShowWords(int column, std::span<const std::int32_t> words) {
  for (int address = 0; address < kTouchWordCount; ++address)
    word_list_.SetItemText(address, column, std::to_wstring(words[address]));
}

void EngDlg::KeepPreviousWords() {
  PreviousWords = CurrentWords;
  ShowWords(2, PreviousWords);
  ListMode = kComparing;
}

void EngDlg::EnableWordButtons(bool enable) { EnableItems({IDC_READ_ALL, IDC_WRITE_ALL, IDC_CHANGE_VALUE}, enable); }

void EngDlg::ShowPage() {
  // With PCTFlag set, the combos are left as they were and nothing is read.
  if (PCTFlag) return;
  // The defaults stand when no controller is active; otherwise the controller's own words replace
  // them.
  CachedSensitivity = kDefaultSensitivity;
  CachedSensorType = kDefaultSensorType;
  if (ActiveDevice > 0) {
    CachedSensitivity = ReadWord(kSensitivityWord);
    CachedSensorType = ReadWord(kSensorTypeWord);
  }
  Item<ui::ComboBox>(IDC_SENSITIVITY_COMBO).SetCurSel(SensitivityItem(CachedSensitivity));
  Item<ui::ComboBox>(IDC_SENSOR_COMBO).SetCurSel(SensorItem(CachedSensorType));
}

void EngDlg::OnSensitivityChange() {
  if (!ControllerPresent()) return;
  const int value = SensitivityOfItem(Item<ui::ComboBox>(IDC_SENSITIVITY_COMBO).GetCurSel());
  // The write result is not checked; the cached value is whatever the controller reads back
  // afterwards.
  WriteWord(kSensitivityWord, value);
  CachedSensitivity = ReadWord(kSensitivityWord);
}

void EngDlg::OnSensorChange() {
  if (!ControllerPresent()) return;
  const int value = SensorTypeOfItem(Item<ui::ComboBox>(IDC_SENSOR_COMBO).GetCurSel());
  WriteWord(kSensorTypeWord, value);
  CachedSensorType = ReadWord(kSensorTypeWord);
}

// The repaint selects the pattern the controller detected.
void EngDlg::OnAutoSense() {
  // Nothing is repainted or reread unless a controller is present and auto sensing reports 1.
  if (!LibCall([] { return ControllerPresent() && AutoSense(ActiveDevice - 1) == 1; })) return;
  Invalidate(true);
  CachedSensorType = ReadWord(kSensorTypeWord);
}

void EngDlg::OnCommand(int id, int code) {
  // Selection changes are matched first, since they do not arrive as clicks.
  if (code == ui::CBN_SELCHANGE && id == IDC_SENSITIVITY_COMBO) return OnSensitivityChange();
  if (code == ui::CBN_SELCHANGE && id == IDC_SENSOR_COMBO) return OnSensorChange();
  if (code != ui::BN_CLICKED) return SettingsPage::OnCommand(id, code);
  switch (id) {
    case IDC_AUTO_SENSE: return OnAutoSense();
    case IDC_READ_ALL: return OnReadAll();
    case IDC_WRITE_ALL: return OnWriteAll();
    case IDC_CHANGE_VALUE: return OnChangeValue();
    case IDC_LOAD_FILE: return OnLoadFile();
    case IDC_SAVE_FILE: return OnSaveFile();
    case IDC_DRAW_CALIB_DATA: return OnDrawCalibData();
    default: return SettingsPage::OnCommand(id, code);
  }
}

ui::LResult EngDlg::OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) {
  switch (msg) {
    case WM_UPDATE_EEPROM_LIST: return OnUpdateEEPRList();
    // Casting back through unsigned recovers the signed value CEditValue sent, so a negative entry
    // stays negative.
    case WM_EEPROM_VALUE_ENTERED: return OnEditValue(static_cast<int>(static_cast<unsigned>(wparam)));
    default: return SettingsPage::OnUserMessage(msg, wparam, lparam);
  }
}
