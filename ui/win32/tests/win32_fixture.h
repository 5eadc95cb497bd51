// The native backend under test: the example dialog with every control kind,
// driven through its native windows with the messages Windows itself sends.
#pragma once
#include "windows_api.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os.h"
#include "ui/resources.h"
#include "ui/win32_backend.h"

namespace win32_test {

enum Ids {
  IDD_ALL_CONTROLS = 500, IDC_TEXT, IDC_PICTURE, IDC_PUSH, IDC_OWNER_DRAWN, IDC_CHECK, IDC_RADIO_A, IDC_RADIO_B,
  IDC_GROUP, IDC_EDIT, IDC_PASSWORD, IDC_SLIDER, IDC_COMBO, IDC_LIST, IDC_PROGRESS, IDC_CANVAS
};

constexpr ui::Color kOwnerFace = ui::Rgb(200, 30, 40);
constexpr ui::Color kCanvasFill = ui::Rgb(0, 0, 250);

// Fills itself, so that its pixels show it drew.
class CanvasStatic : public ui::Static {
 protected:
  void OnPaint(ui::Canvas& canvas) override { canvas.FillRect(GetClientRect(), kCanvasFill); }
};

class OwnerButton : public ui::Button {
 protected:
  void DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) override { canvas.FillRect(state.rect, kOwnerFace); }
};

// A list whose third row the page paints red, through custom draw.
class ColouredList : public ui::ListView {
 protected:
  void OnCustomDrawCell(ui::CellDraw& cell) override {
    if (cell.row == 2) cell.background = kOwnerFace;
  }
};

// Records what the page is told, the way a page sees it; NM_CUSTOMDRAW only counted.
class Page : public ui::Dialog {
 public:
  Page() : Dialog(IDD_ALL_CONTROLS) {}
  std::vector<std::string> log;
  int custom_draws = 0, device_changes = 0, display_changes = 0;
  bool swallow_f5 = false;

  std::vector<std::string> Take() { return std::exchange(log, {}); }

 protected:
  bool OnInitDialog() override {
    SubclassDlgItem(IDC_CANVAS, canvas_);
    SubclassDlgItem(IDC_OWNER_DRAWN, owner_);
    SubclassDlgItem(IDC_LIST, list_);
    auto& combo = Item<ui::ComboBox>(IDC_COMBO);
    for (const wchar_t* s : {L"Low", L"Middle", L"High"}) combo.AddString(s);
    auto& list = Item<ui::ListView>(IDC_LIST);
    list.InsertColumn(0, L"Address", 60);
    list.InsertColumn(1, L"Value", 60);
    for (int r = 0; r < 4; ++r) {
      list.InsertItem(r, std::to_wstring(r));
      list.SetItemText(r, 1, std::to_wstring(r * 100));
    }
    return true;
  }
  void OnCommand(int id, int code) override {
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    Dialog::OnCommand(id, code);
  }
  void OnOK() override { log.push_back("ok"); }
  void OnCancel() override { log.push_back("cancel"); }
  ui::LResult OnNotify(int id, const ui::Notify& n) override {
    if (n.code == static_cast<int>(NM_CUSTOMDRAW)) {
      ++custom_draws;
      return 0;
    }
    std::string entry = "notify " + std::to_string(id) + " " + std::to_string(n.code);
    if (id == IDC_SLIDER) entry += " pos " + std::to_string(Item<ui::Slider>(IDC_SLIDER).GetPos());
    if (n.code == static_cast<int>(NM_CLICK) || n.code == static_cast<int>(LVN_ITEMCHANGED)) entry += " row " + std::to_string(n.row);
    log.push_back(entry);
    return 0;
  }
  bool OnKeyDown(int vk) override {
    if (vk != VK_F5) return false;
    log.push_back("key F5");
    return swallow_f5;
  }
  void OnTimer(int id) override { log.push_back("timer " + std::to_string(id)); }
  void OnDeviceChange() override { ++device_changes; }
  void OnDisplayChange() override {
    ++display_changes;
    Dialog::OnDisplayChange();
  }

 private:
  CanvasStatic canvas_;
  OwnerButton owner_;
  ColouredList list_;
};

// The native backend installed, on the virtual clock, with native input.
class Win32Backend : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::os::set_virtual_clock(true);
    ui::win32::Install();
  }

  // Everything due runs: the layer's messages and the native ones.
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      ui::PumpMessages();
      ui::win32::ProcessEvents();
    }
  }
  // A left click as the mouse makes it, at a point of the window's client area.
  static void Click(HWND hwnd, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, where);
    Settle();
  }
  static void Click(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    Click(hwnd, {r.right / 2, r.bottom / 2});
  }
  // A key stroke to the focused window, as the keyboard delivers it (the message loop sees it first).
  static void Key(HWND focus, WPARAM vk) {
    ::SetFocus(focus);
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    Settle();
  }
};

// The example page, shown.
class Win32Test : public Win32Backend {
 protected:
  void SetUp() override {
    ui::resources::SetDirectory(VELMORA_EXAMPLE_RESOURCES);
    ASSERT_TRUE(page.Create(nullptr)) << page.LastError();
    page.ShowWindow(true);
    Settle();
    page.log.clear();
  }
  void TearDown() override { page.DestroyWindow(); }

  HWND Native(int id) { return ui::win32::HandleOf(*page.GetDlgItem(id)); }
  HWND Native() { return ui::win32::HandleOf(page); }

  Page page;
};

}  // namespace win32_test
