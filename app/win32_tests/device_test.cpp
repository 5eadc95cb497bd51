// Velmora.exe with the machine's controllers on the bus (tests/windows_bus
// runs it there, under Wine on its desktop): a button per controller, the
// first controller's Information page with the firmware text the controller
// gives, and a step of its Mouse page's right-click delay slider. The Linux
// build's reading of the same machine says what to expect:
// VELMORA_BUS_CONTROLLERS (how many) and VELMORA_BUS_FIRMWARE (the first
// one's firmware text). The slider's new position is printed, for the run to
// find the report that carries it in the machine's log. Then a step of each
// double-click slider, which puts the system's double-click time or area in
// force; the values before it come back at the end.
#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/os.h"
#include "program_windows.h"
#include "resource.h"

namespace {

using namespace program_windows;

std::wstring Expected(const wchar_t* name) {
  wchar_t value[256] = {};
  return std::wstring(value, GetEnvironmentVariableW(name, value, 256));
}

// Polls `done` until it holds or the patience runs out.
bool WaitUntil(const std::function<bool()>& done) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += kPollMs) {
    if (done()) return true;
    platform::os::sleep_ms(kPollMs);
  }
  return done();
}

HWND VisibleChildWithId(HWND main, int id) {
  for (const auto& child : VisibleChildren(main))
    if (GetDlgCtrlID(child.handle) == id) return child.handle;
  return nullptr;
}

// One step of a slider by the keyboard, up unless it is at its maximum; the
// program acts on it when the key is released. The new position, or -1 when
// the thumb does not move.
LRESULT StepByKeyboard(HWND slider) {
  const auto before = SendMessageW(slider, TBM_GETPOS, 0, 0);
  const WPARAM key = before < SendMessageW(slider, TBM_GETRANGEMAX, 0, 0) ? VK_RIGHT : VK_LEFT;
  PostMessageW(slider, WM_KEYDOWN, key, 1);
  PostMessageW(slider, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  LRESULT after = before;
  return WaitUntil([&] { return (after = SendMessageW(slider, TBM_GETPOS, 0, 0)) != before; }) ? after : -1;
}

// The system's double-click time and size as they were, put back when the
// test ends. They are read where the system keeps them for the next session:
// under Wine a process keeps the values it has once read, so this one must
// not read them through the system before the program changes them.
class DoubleClickRestorer {
 public:
  DoubleClickRestorer() {
    for (auto& [name, action, value] : values_) {
      wchar_t text[16] = {};
      DWORD size = sizeof text;
      if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Mouse", name, RRF_RT_REG_SZ, nullptr, text, &size) ==
          ERROR_SUCCESS)
        value = static_cast<UINT>(_wtoi(text));
    }
  }
  ~DoubleClickRestorer() {
    for (const auto& [name, action, value] : values_)
      if (value > 0) SystemParametersInfoW(action, value, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
  DoubleClickRestorer(const DoubleClickRestorer&) = delete;
  DoubleClickRestorer& operator=(const DoubleClickRestorer&) = delete;

 private:
  struct Value {
    const wchar_t* name;
    UINT action;
    UINT value;
  };
  Value values_[3] = {{L"DoubleClickSpeed", SPI_SETDOUBLECLICKTIME, 0},
                      {L"DoubleClickWidth", SPI_SETDOUBLECLKWIDTH, 0},
                      {L"DoubleClickHeight", SPI_SETDOUBLECLKHEIGHT, 0}};
};

class VelmoraWithControllers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UnderWineWithoutDisplay()) GTEST_SKIP() << "no X display for Wine's desktop (scripts/test-windows.sh starts one)";
    controllers_ = _wtoi(Expected(L"VELMORA_BUS_CONTROLLERS").c_str());
    if (controllers_ == 0) GTEST_SKIP() << "no controllers on the bus (tests/windows_bus/run.sh puts them there)";
  }
  int controllers_ = 0;
};

TEST_F(VelmoraWithControllers, ShowsEachControllerAndTheFirstOnesFirmwareAndAppliesItsMousePagesSliders) {
  Program program;
  ASSERT_TRUE(program.started());
  const HWND main = WaitForWindow(program.id(), L"Velmora Touch Utility");
  ASSERT_TRUE(main) << "no main window with the English title";

  std::vector<std::wstring> buttons;
  WaitUntil([&] {
    buttons.clear();
    for (const auto& child : VisibleChildren(main))
      if (GetParent(child.handle) == main && child.class_name == L"Button") buttons.push_back(child.text);
    return buttons.size() == static_cast<std::size_t>(controllers_);
  });
  std::vector<std::wstring> names;
  for (int i = 0; i < controllers_; ++i) names.push_back(L"PCTTOUCH" + std::to_wstring(i));
  EXPECT_THAT(buttons, testing::UnorderedElementsAreArray(names));

  const HWND first = VisibleChildWithId(main, IDC_DEVICE_BUTTON_FIRST);
  ASSERT_TRUE(first) << "no button for the first controller";
  PostMessageW(first, BM_CLICK, 0, 0);
  const std::wstring firmware = Expected(L"VELMORA_BUS_FIRMWARE");
  std::wstring shown;
  EXPECT_TRUE(WaitUntil([&] {
    const HWND text = VisibleChildWithId(main, IDC_FIRMWARE_STATIC);
    shown = text ? TextOf(text) : L"";
    return !firmware.empty() && shown.size() >= firmware.size() &&
           shown.compare(shown.size() - firmware.size(), firmware.size(), firmware) == 0;
  })) << "the Information page shows \"" << testing::PrintToString(shown) << "\", not the firmware "
      << testing::PrintToString(firmware);

  // The Mouse page's right-click delay, one step by the keyboard: the page
  // sends the new value to the controller when the key is released.
  const auto children = VisibleChildren(main);
  const auto list = std::find_if(children.begin(), children.end(),
                                 [](const Child& c) { return c.class_name == WC_LISTVIEWW; });
  ASSERT_NE(list, children.end());
  const auto rows = ListRows(list->handle, program.id());
  const auto mouse = std::find(rows.begin(), rows.end(), L"Mouse");
  ASSERT_NE(mouse, rows.end()) << "no Mouse page in the function list";
  ASSERT_TRUE(ClickListRow(list->handle, program.id(), static_cast<int>(mouse - rows.begin())));
  HWND slider = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    slider = VisibleChildWithId(main, IDC_RIGHT_TIME_SLIDER);
    return slider && IsWindowEnabled(slider);
  })) << "no enabled right-click delay slider on the Mouse page";
  const LRESULT right_time = StepByKeyboard(slider);
  ASSERT_NE(right_time, -1);
  std::printf("right-click delay slider at %d\n", static_cast<int>(right_time));
  std::fflush(stdout);

  // The double-click speed (milliseconds) and area (pixels), one step each:
  // the position is the value put in force, and the edit beside shows it.
  const HWND speed_slider = VisibleChildWithId(main, IDC_SPEED_SLIDER);
  const HWND area_slider = VisibleChildWithId(main, IDC_AREA_SLIDER);
  const HWND speed_edit = VisibleChildWithId(main, IDC_SPEED_EDIT);
  const HWND area_edit = VisibleChildWithId(main, IDC_AREA_EDIT);
  ASSERT_TRUE(speed_slider && area_slider && speed_edit && area_edit) << "no double-click sliders on the Mouse page";
  ASSERT_TRUE(IsWindowEnabled(speed_slider) && IsWindowEnabled(area_slider));
  const DoubleClickRestorer restore;
  const LRESULT speed = StepByKeyboard(speed_slider);
  ASSERT_NE(speed, -1);
  const LRESULT area = StepByKeyboard(area_slider);
  ASSERT_NE(area, -1);
  EXPECT_TRUE(WaitUntil([&] {
    return TextOf(speed_edit) == std::to_wstring(speed) && TextOf(area_edit) == std::to_wstring(area);
  })) << "the edits show " << testing::PrintToString(TextOf(speed_edit)) << " and "
      << testing::PrintToString(TextOf(area_edit)) << " for the sliders at " << speed << " and " << area;

  // The close comes after the keys' releases in the program's queue.
  ASSERT_TRUE(PostMessageW(main, WM_CLOSE, 0, 0));
  EXPECT_EQ(program.Wait(), 0u);

  // Read only now: a process under Wine keeps the values it has once read,
  // and a change made by another process after that does not reach it.
  EXPECT_EQ(GetDoubleClickTime(), static_cast<UINT>(speed)) << "the speed slider's step is not in force";
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), static_cast<int>(area)) << "the area slider's step is not in force";
  EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), static_cast<int>(area));
}

}  // namespace
