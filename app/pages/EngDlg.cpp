#include "EngDlg.h"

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
}  // namespace

EngDlg::EngDlg() : SettingsPage(IDD_ENG_DLG) {}

void EngDlg::UpdateGUILanguage() {
  ShowItems({IDC_SENSITIVITY_COMBO, IDC_SENSOR_COMBO, IDC_EEPROM_LIST}, true);
  ApplyCaptions(kCaptions);
  ApplyFontToAll();
}
