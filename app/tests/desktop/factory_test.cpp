// The factory page on the desktop: unlocked with F5 and the password typed,
// then its lists chosen with the keyboard, its words read, changed in the
// value dialog, written, saved and loaded through the file dialogs, the
// calibration drawing and auto sensing.
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

class FactoryDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    id = plug(resistive_panel::Entry("usb", {{"sensor", 0x56}, {"words", {{"5", 40}, {"61", 0x51}, {"62", 200}}}}));
    StartWithDevices();
    Key(*dlg->GetDlgItem(IDC_FUNCTION_LIST), Qt::Key_F5);
    ASSERT_EQ(RowTexts().back(), L"Factory");
    ClickRow(static_cast<int>(RowTexts().size()) - 1);
    ASSERT_TRUE(dlg->passwd.IsShown());
    TypeAtWindow(dlg->passwd, "mw63019472");  // the field has the focus as the dialog opens
    KeyAtWindow(dlg->passwd, Qt::Key_Return);
    ASSERT_EQ(ShownPage(), &page());
  }

  EngDlg& page() const { return dlg->eng; }
  int Eeprom(int address) const {
    return sim::hardware::record(id)->at("controller").at("eeprom").at(address).get<int>();
  }
  std::function<int()> EepromOf(int address) const {
    return [this, address] { return Eeprom(address); };
  }
  // A cell of the word list as the screen shows it.
  std::wstring Cell(int row, int column) const {
    auto* list = qobject_cast<QTreeWidget*>(WidgetFor(*page().GetDlgItem(IDC_EEPROM_LIST)));
    return list && list->topLevelItem(row) ? list->topLevelItem(row)->text(column).toStdWString() : L"";
  }
  // A transfer started with its button, answered when it is complete.
  void Transfer(int button) {
    AnswerMessageBox(Reply::Ok);
    ClickControl(page(), button);
    RunWhileShown(dlg->progress);
  }

  std::string id;
};

TEST_F(FactoryDesktopTest, ListsChosenByKeyboardSetSensitivityAndSensorPattern) {
  const auto& sensitivity = *page().GetDlgItem(IDC_SENSITIVITY_COMBO);
  const auto& sensor = *page().GetDlgItem(IDC_SENSOR_COMBO);
  Key(sensitivity, Qt::Key_End);
  EXPECT_EQ(Eeprom(62), 1000);
  Key(sensitivity, Qt::Key_Up);
  EXPECT_EQ(Eeprom(62), 800);
  Key(sensor, Qt::Key_Down);
  EXPECT_EQ(Eeprom(61), 0x53);
  ExpectClicksTakeEffect(page(), {{"Auto sensing", IDC_AUTO_SENSE, EepromOf(61), 0x56}});
  EXPECT_EQ(page().Item<ui::ComboBox>(IDC_SENSOR_COMBO).GetCurSel(), 4) << "the detected pattern";
}

TEST_F(FactoryDesktopTest, WordsAreReadChangedWrittenSavedLoadedAndDrawn) {
  Transfer(IDC_READ_ALL);
  EXPECT_EQ(Cell(5, 1), L"40");

  // A row clicked, its value changed in the value dialog.
  auto* list = qobject_cast<QTreeWidget*>(WidgetFor(*page().GetDlgItem(IDC_EEPROM_LIST)));
  ASSERT_NE(list, nullptr);
  const QRect row = list->visualItemRect(list->topLevelItem(7));
  Click(*page().GetDlgItem(IDC_EEPROM_LIST), list->viewport()->mapTo(list, row.center()));
  ClickControl(page(), IDC_CHANGE_VALUE);
  ASSERT_TRUE(dlg->edit_value.IsShown());
  const auto& value = *dlg->edit_value.GetDlgItem(IDC_VALUE_EDIT);
  Key(value, Qt::Key_Backspace);
  Type(value, "3071");
  ClickControl(dlg->edit_value, IDOK);
  EXPECT_EQ(Eeprom(7), 3071);
  EXPECT_EQ(Cell(7, 1), L"3071");

  const auto file = machine_dir() / "words";
  AnswerFileDialog(file);
  ClickControl(page(), IDC_SAVE_FILE);
  EXPECT_EQ(std::filesystem::file_size(machine_dir() / "words.bin"), 402u);

  ASSERT_TRUE(sim::hardware::update(id, [](nlohmann::json& r) { r["controller"]["eeprom"][7] = 1; }));
  AnswerFileDialog(machine_dir() / "words.bin");
  ClickControl(page(), IDC_LOAD_FILE);
  Transfer(IDC_WRITE_ALL);
  EXPECT_EQ(Eeprom(7), 3071) << "the loaded words written back";

  ClickControl(page(), IDC_DRAW_CALIB_DATA);
  EXPECT_TRUE(WidgetFor(dlg->draw)->isVisible());
  EXPECT_EQ(message_boxes, (std::vector<std::wstring>{L"Reading the touch information is complete.",
                                                      L"Writing the touch information is complete."}));
  EXPECT_EQ(file_types, (std::vector<std::wstring>{L"bin File (*.bin)", L"bin File (*.bin)"}))
      << "the type as the program names it, its pattern not repeated";
}

}  // namespace
