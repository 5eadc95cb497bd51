// The main window: the function list with one row per page, the device
// buttons along the top, the language selector and the page area. It owns
// every page and auxiliary dialog, starts the device monitor and rebuilds its
// device buttons when the monitor publishes a new device list.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "AdvanceDlg.h"
#include "CDrawDlg.h"
#include "CEditValue.h"
#include "CPasswdDlg.h"
#include "CProgressDlg.h"
#include "DeviceMonitor.h"
#include "EdgeDlg.h"
#include "EngDlg.h"
#include "GeneralDlg.h"
#include "MessageDlg.h"
#include "MonitorDlg.h"
#include "MouseDlg.h"
#include "SoundDlg.h"
#include "ToggleButton.h"
#include "pPCTGeneralDlg.h"
#include "pPCTMouseDlg.h"
#include "ui/dialog.h"
#include "ui/image.h"

// Logical items of the function list; the visible rows are a subset.
enum FunctionItem : int {
  InformationItem = 0,
  MouseItem = 1,
  SoundItem = 2,
  MultiMonitorItem = 3,  // in PCT mode the "Enable Clone Image" row
  AdvanceItem = 4,
  EdgeItem = 5,
  FactoryItem = 6,
};

// Messages the main window forwards to the factory page.
enum : unsigned {
  WM_UPDATE_EEPROM_LIST = 0x0400 + 0x10,
  WM_SHOW_FACTORY_PAGE = 0x0400 + 0x11,
  WM_EEPROM_VALUE_ENTERED = 0x0400 + 0x12,
};

// Timers of the main window.
enum : int { kStartTimer = 581, kDeviceTimer = 576 };

class CTestListDlg : public ui::Dialog {
 public:
  // Tests run the monitor's passes themselves and start no thread.
  explicit CTestListDlg(bool start_monitor = true);

  // The monitor's view of this window; shared with the monitor thread.
  std::shared_ptr<MonitorWindows> MonitorLink() const;

  int CurrentItem = 0;
  int EdgeRow = 0;
  int MultiMonitorRow = 0;
  int FactoryRowShown = 0;
  int DevicePage = 0;
  std::vector<std::unique_ptr<CToggleButton>> pm_devices;

  GeneralDlg general;
  MouseDlg mouse;
  pPCTGeneralDlg pct_general;
  pPCTMouseDlg pct_mouse;
  SoundDlg sound;
  AdvanceDlg advance;
  MonitorDlg monitor;
  EdgeDlg edge;
  EngDlg eng;
  MessageDlg message;
  CProgressDlg progress;
  CPasswdDlg passwd;
  CEditValue edit_value;
  CDrawDlg draw;

  // The nine pages, in the order they are created.
  std::array<SettingsPage*, 9> Pages();

  // The function list's logical item of a visible row.
  int RowToItem(int row) const;
  void RebuildFunctionList();
  void RebuildDeviceButtons();
  void SelectDevice(int command_id);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  ui::LResult OnNotify(int id, const ui::Notify& n) override;
  void OnTimer(int id) override;
  bool OnKeyDown(int vk) override;
  void OnDeviceChange() override;
  void OnDisplayChange() override;
  ui::LResult OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) override;
  void OnDestroy() override;
  void OnPaint(ui::Canvas& canvas) override;
  ui::LResult OnQueryDragIcon() override;

 private:
  class Link;

  void SetMainIcon();
  void ReadEdgeSetting();
  void FillLanguageSelector(int chosen);
  void UpdateGUILanguage();
  void InitChildDlg();
  void StartThreads();
  void StoreTitle();
  void SelectFirstRow();

  // Function list (FunctionList.cpp).
  ui::ListView& FunctionList() const;
  int FactoryRow() const;
  void OnFunctionListClick(const ui::Notify& n);
  void ShowItemPage(int item);
  void ShowPageForNoDevice(int item);
  void HidePagesOf(int item);
  void ShowInformationPage();
  void ShowAndFocus(SettingsPage& page, bool repaint = true);
  void CheckSerialCandidate();
  void ToggleFactoryRow(int vk);

  // Device buttons (DeviceButtons.cpp).
  void DestroyDeviceButtons();
  void CreateDeviceButton(int i, int width, int height);
  void ActivateFirstDevice();
  void SaveActiveDevice(bool pct_controller);
  void ShowDeviceGroup(int page);
  void PageDevices(int step);

  // Language change (LanguageSwitch.cpp).
  void OnLanguageChange();

  std::optional<ui::Bitmap> icon_;  // the main icon, big size
  std::unique_ptr<ui::ImageList> images_;
  std::shared_ptr<Link> link_;
  bool start_monitor_;
};
