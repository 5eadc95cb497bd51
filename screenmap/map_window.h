// The full-screen prompt: it stands on one display at a time, walks on to the
// next display every four seconds and binds the first known panel touched to
// the display it stands on.
#pragma once
#include <string>

#include "platform/rawinput.h"
#include "raw_device_table.h"
#include "ui/window.h"

namespace screenmap {

// Posted to the window when a panel has been bound; it then closes.
inline constexpr unsigned kBoundMessage = ui::WM_USER + 100;

struct PanelCounts {
  int pct = 0;
  int resistive = 0;
};

class MapWindow : public ui::Window {
 public:
  static constexpr int kWalkTimer = 1;
  static constexpr int kInputTimer = 2;
  static constexpr int kFirstCountdown = 3;

  MapWindow(std::wstring class_name, PanelCounts panels, int displays);
  ~MapWindow() override;

  // Creates the window over display 1, starts walking when there are several
  // displays, listens to the touch controllers and shows itself.
  bool CreateOnFirstDisplay();

  const std::wstring& ClassName() const { return class_name_; }
  int CurrentDisplay() const { return current_display_; }
  const std::wstring& CountdownText() const { return countdown_text_; }
  const RawDeviceTable& RawDevices() const { return raw_devices_; }

 protected:
  void OnPaint(ui::Canvas& canvas) override;
  void OnTimer(int id) override;
  void OnDisplayChange() override;
  bool OnKeyDown(int vk) override;
  ui::LResult OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) override;
  void OnClose() override;
  void OnDestroy() override;

 private:
  void CountDown();
  void RestartCountdown();
  void ReadInput();
  void BindTouchedPanel(const platform::rawinput::Record& record);
  ui::Rect CurrentArea() const;

  std::wstring class_name_;
  PanelCounts panels_;
  int displays_;
  short current_display_ = 1;
  int countdown_ = kFirstCountdown;
  std::wstring countdown_text_ = std::to_wstring(kFirstCountdown);
  RawDeviceTable raw_devices_;
};

}  // namespace screenmap
