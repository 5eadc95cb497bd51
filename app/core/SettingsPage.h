// What every page of the settings program shares: created once as a modeless
// child of the main window, it re-reads its captions in UpdateGUILanguage
// and refreshes its controls in ShowPage, which runs on every paint.
#pragma once
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/services.h"
#include "ui/dialog.h"

// One caption a page reads from the language file.
struct Caption {
  int id;
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* fallback = L"";
  const wchar_t* suffix = L"";
};

class SettingsPage : public ui::Dialog {
 public:
  using ui::Dialog::Dialog;

  virtual void UpdateGUILanguage() {}
  virtual void ShowPage() {}
  // Pages with a device search (button 1065), from any thread: the device
  // list was rebuilt, so the search is over.
  void OnSearchDone();

 protected:
  // Most pages: captions, then a first refresh.
  bool OnInitDialog() override;
  void OnPaint(ui::Canvas& canvas) override;

  // Each caption's text (followed by its suffix) on its control.
  void ApplyCaptions(std::span<const Caption> captions);
  // The shared font, with redraw, on the listed controls or on every control.
  void ApplyFont(std::initializer_list<int> ids);
  void ApplyFontToAll();
  void ShowItems(std::initializer_list<int> ids, bool show);
  void EnableItems(std::initializer_list<int> ids, bool enable);
  // The logo "main.bmp" from the program's folder on control `id`; a missing
  // file leaves the control without image.
  void LoadLogo(int id);
  // The display badge of display n (0..8) on control `id`; hidden for any other n.
  void ShowDisplayBadge(int id, int n);
  // The rule for every action that needs a platform service some platforms
  // lack, asked before the action does anything: without the service one
  // message box over the page says in one line what is not available, and
  // the action does nothing else. True when the platform has it.
  bool PlatformHas(platform::services::Service service);
  // Runs a program for the controller with the main window and the page
  // hidden and the monitor idling (ToolRunning); both come back when it ends.
  void RunWithWindowsHidden(const std::function<void()>& run);
  // Runs a sibling program for the active controller (its index fills the
  // command line's %d) with the main window and the page hidden; `button`
  // stays disabled meanwhile. Without an active controller, or where the
  // platform has no programs outside the suite, nothing runs.
  void RunForController(int button, const char* command_format, int (*run)(const char* command_line));
  enum class SearchOrigin { PctPage, AdvancedPage };
  // The device search of button 1065: re-enumerates both families (and scans
  // the serial ports when reslib is set to); the button stays disabled until
  // the monitor has rebuilt the device list and calls OnSearchDone.
  void SearchDevices(SearchOrigin origin);
};

// ": 0", ": 90", ": 180" or ": 270" for a rotation 0..3, else ":".
std::wstring RotationSuffix(int rotation);
// The manual right-click button: the stop text while the program runs, else the start text.
std::wstring ManualRightButtonText();
// The label and the program's own version, "label: 1.2.3.4".
std::wstring UtilityVersionText(const std::wstring& label);
