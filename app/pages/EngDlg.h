// The factory page: touch sensitivity, sensor wiring and the active resistive
// controller's 100 EEPROM words, which it reads and writes through the
// transfer dialog, changes one at a time, loads from and saves to a word file
// and draws as a calibration grid.
#pragma once
#include <cstdint>
#include <span>

#include "ColoredList.h"
#include "SettingsPage.h"

class CTestListDlg;

class EngDlg : public SettingsPage {
 public:
  EngDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  ui::LResult OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) override;

 private:
  CTestListDlg* MainWindow() const;
  // The page's controller commands need the active controller among the resistive panels.
  static bool ControllerPresent();
  // The active controller's words, each exchange under the library lock, so
  // that the monitor thread cannot rebuild the panel table in the middle of it.
  static int ReadWord(int address);
  // False when the controller is gone or did not take the word.
  static bool WriteWord(int address, int value);
  void BuildWordList();
  // Decimal texts of `words` in one column of the word list.
  void ShowWords(int column, std::span<const std::int32_t> words);
  // Previous words = current words, shown; the list compares from now on.
  void KeepPreviousWords();
  void EnableWordButtons(bool enable);

  // Sensitivity, sensor pattern and auto sensing (EngDlg.cpp).
  void OnSensitivityChange();
  void OnSensorChange();
  void OnAutoSense();

  // The word table (EngWordTable.cpp).
  void OnReadAll();
  void OnWriteAll();
  ui::LResult OnUpdateEEPRList();
  void OnChangeValue();
  ui::LResult OnEditValue(int value);
  void OnDrawCalibData();

  // The word file (EngWordFile.cpp).
  void OnLoadFile();
  void OnSaveFile();

  CColoredList word_list_;
  int edited_address_ = -1;  // the word the value dialog was opened for
};
