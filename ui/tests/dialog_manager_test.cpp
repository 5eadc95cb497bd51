// The dialog manager's rules as a page sees them: where Tab, the arrows,
// Enter and Esc go, the default push button, closing, frames and double clicks.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/display.h"
#include "ui/dialog.h"
#include "ui/dialog_manager.h"
#include "velmora_test/machine_test.h"

namespace {

using namespace ui;
using namespace ui_test;

class LoggingDialog : public Dialog {
 public:
  LoggingDialog() : Dialog(IDD_ALL_CONTROLS) {}
  std::vector<std::string> log;

 protected:
  void OnCommand(int id, int code) override {
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    Dialog::OnCommand(id, code);
  }
  void OnClose() override { log.push_back("close"); }
};

class DialogManager : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(dlg.Create(nullptr)) << dlg.LastError();
    dlg.ShowWindow(true);
    PumpMessages();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    HeadlessTest::TearDown();
  }
  Window& At(int id) { return *dlg.GetDlgItem(id); }
  int Focused() {
    for (Window* c : dlg.Children())
      if (c->HasFocus()) return c->GetDlgCtrlID();
    return 0;
  }
  // The ids the focus visits, pressing the key `count` times.
  std::vector<int> Visits(int vk, int count, unsigned modifiers = 0) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
      Window* focus = dlg.GetDlgItem(Focused());
      EXPECT_NE(focus, nullptr);
      if (!focus) break;
      PressKey(*focus, vk, modifiers);
      ids.push_back(Focused());
    }
    return ids;
  }
  std::vector<std::string> Take() { return std::exchange(dlg.log, {}); }
  bool IsDefault(int id) { return (At(id).GetStyle() & style::BS_TYPEMASK) == style::BS_DEFPUSHBUTTON; }

  LoggingDialog dlg;
};

TEST_F(DialogManager, TabVisitsEachTabStopOnceWithOneStopPerRadioGroup) {
  EXPECT_EQ(Focused(), IDC_PUSH);  // the first tab stop has the focus from the start
  EXPECT_EQ(Visits(VK_TAB, 9), (std::vector<int>{IDC_OWNER_DRAWN, IDC_CHECK, IDC_RADIO_A, IDC_EDIT, IDC_PASSWORD,
                                                 IDC_SLIDER, IDC_COMBO, IDOK, IDC_PUSH}));
  // The checked radio is its group's stop; hidden and disabled controls are passed by.
  dlg.Item<Button>(IDC_RADIO_B).SetCheck(1);
  At(IDC_EDIT).ShowWindow(false);
  At(IDC_PASSWORD).EnableWindow(false);
  At(IDC_CHECK).SetFocus();
  EXPECT_EQ(Visits(VK_TAB, 2), (std::vector<int>{IDC_RADIO_B, IDC_SLIDER}));
  EXPECT_EQ(Visits(VK_TAB, 3, kShift), (std::vector<int>{IDC_RADIO_B, IDC_CHECK, IDC_OWNER_DRAWN}));
  EXPECT_TRUE(Take().empty());
}

TEST_F(DialogManager, ArrowsMoveWithinTheGroupAndCheckAutomaticRadios) {
  At(IDC_RADIO_A).SetFocus();
  EXPECT_EQ(Visits(VK_RIGHT, 2), (std::vector<int>{IDC_RADIO_B, IDC_RADIO_A}));
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 507 0", "command 506 0"}));
  EXPECT_EQ(dlg.Item<Button>(IDC_RADIO_A).GetCheck(), 1);
  EXPECT_EQ(dlg.Item<Button>(IDC_RADIO_B).GetCheck(), 0);
  // Buttons of one group: the static text and the group box take no focus.
  At(IDC_PUSH).SetFocus();
  EXPECT_EQ(Visits(VK_DOWN, 3), (std::vector<int>{IDC_OWNER_DRAWN, IDC_CHECK, IDC_PUSH}));
  EXPECT_EQ(Visits(VK_UP, 1), (std::vector<int>{IDC_CHECK}));
  // A control that takes arrows keeps them.
  for (int id : {IDC_SLIDER, IDC_COMBO, IDC_EDIT}) EXPECT_FALSE(PressKey(At(id), VK_LEFT)) << id;
  EXPECT_TRUE(Take().empty());
}

TEST_F(DialogManager, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
  EXPECT_TRUE(IsDefault(IDC_PUSH));  // focused, so the default
  EXPECT_FALSE(IsDefault(IDOK));
  PressKey(At(IDC_PUSH), VK_RETURN);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 503 0"}));
  EXPECT_TRUE(dlg.IsShown());
  // Elsewhere the template's default button is the default again.
  At(IDC_EDIT).SetFocus();
  EXPECT_FALSE(IsDefault(IDC_PUSH));
  EXPECT_TRUE(IsDefault(IDOK));
  EXPECT_EQ(dlg.GetDefID(), IDOK);
  // An owner-drawn button is no push button to the dialog manager.
  At(IDOK).EnableWindow(false);
  PressKey(At(IDC_OWNER_DRAWN), VK_RETURN);
  EXPECT_TRUE(Take().empty()) << "a disabled default button is not pressed";
  At(IDOK).EnableWindow(true);
  PressKey(At(IDC_OWNER_DRAWN), VK_RETURN);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 1 0"}));
  EXPECT_FALSE(dlg.IsShown());  // a modeless dialog's OK hides it
}

TEST_F(DialogManager, ShownAgainItGivesTheFocusBackToItsLastControlOrItsFirstTabStop) {
  Window other;
  ASSERT_TRUE(other.Create(nullptr, 0, L"", style::WS_POPUP, {0, 0, 100, 100}));
  At(IDC_SLIDER).SetFocus();
  dlg.ShowWindow(false);
  other.ShowWindow(true);
  EXPECT_TRUE(other.HasFocus()) << "a top-level window shown is the active one";
  dlg.ShowWindow(true);
  EXPECT_EQ(Focused(), IDC_SLIDER);
  // A control disabled while its window was away no longer takes the focus;
  // enabled again later, it does not get it back.
  At(IDC_CHECK).SetFocus();
  At(IDC_CHECK).EnableWindow(false);
  dlg.ShowWindow(false);
  dlg.ShowWindow(true);
  At(IDC_CHECK).EnableWindow(true);
  EXPECT_EQ(Focused(), IDC_PUSH);
  EXPECT_TRUE(IsDefault(IDC_PUSH));
  other.DestroyWindow();
}

TEST_F(DialogManager, EscCancelsAndClosingPostsWmCloseUnlessDisabled) {
  PressKey(At(IDC_SLIDER), VK_ESCAPE);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 2 0"}));
  PressKey(At(IDC_EDIT), VK_F4, kAlt);
  RequestClose(dlg);
  EXPECT_TRUE(Take().empty()) << "WM_CLOSE is posted";
  PumpMessages();
  EXPECT_EQ(Take(), (std::vector<std::string>{"close", "close"}));
  dlg.EnableWindow(false);
  RequestClose(dlg);
  PumpMessages();
  EXPECT_TRUE(Take().empty()) << "a disabled window is not closed";
}

TEST(Frames, FollowTheTemplateStyles) {
  using namespace style;
  struct Case {
    const char* name;
    Style style;
    Frame frame;
  };
  const Case cases[] = {
      {"main window", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, {true, true, true, false, false}},
      {"progress pop-up", DS_MODALFRAME | WS_POPUP, {false, false, false, false, false}},
      {"wait pop-up", WS_POPUP | WS_DLGFRAME, {false, false, false, false, false}},
      {"sizable", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, {true, true, false, true, true}},
      {"boxes need the menu", WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    Window w;
    ASSERT_TRUE(w.Create(nullptr, 0, L"", c.style, {0, 0, 10, 10}));
    const Frame f = FrameOf(w);
    EXPECT_EQ(f.caption, c.frame.caption) << c.name;
    EXPECT_EQ(f.system_menu, c.frame.system_menu) << c.name;
    EXPECT_EQ(f.minimize_box, c.frame.minimize_box) << c.name;
    EXPECT_EQ(f.maximize_box, c.frame.maximize_box) << c.name;
    EXPECT_EQ(f.sizing_border, c.frame.sizing_border) << c.name;
  }
}

TEST(MessageBoxIcons, ComeFromTheFlags) {
  EXPECT_EQ(IconOf(MB_YESNO), MessageBoxIcon::None);
  EXPECT_EQ(IconOf(MB_OK | MB_ICONERROR), MessageBoxIcon::Error);
  EXPECT_EQ(IconOf(MB_YESNO | MB_ICONQUESTION), MessageBoxIcon::Question);
  EXPECT_EQ(IconOf(MB_ICONWARNING), MessageBoxIcon::Warning);
  EXPECT_EQ(IconOf(MB_ICONINFORMATION), MessageBoxIcon::Information);
}

class DoubleClicks : public velmora_test::MachineTest {};

TEST_F(DoubleClicks, FollowTheSystemTimeAndArea) {
  Window a, b;
  ASSERT_TRUE(a.Create(nullptr, 0, L"", style::WS_POPUP, {0, 0, 100, 100}));
  ASSERT_TRUE(b.Create(nullptr, 0, L"", style::WS_POPUP, {0, 0, 100, 100}));
  ASSERT_TRUE(platform::display::set_double_click_time(200));
  ASSERT_TRUE(platform::display::set_double_click_size(10, 10));
  struct Press {
    const Window* window;
    Point at;
    std::uint64_t time;
    bool is_double;
  };
  const Press presses[] = {
      {&a, {50, 50}, 1000, false}, {&a, {54, 46}, 1199, true},   // inside half the area, within the time
      {&a, {54, 46}, 1200, false},                                 // the double click's press starts no other
      {&a, {54, 46}, 1400, false},                                 // 200 ms later: too late
      {&a, {59, 46}, 1401, false},                                 // 5 pixels away: outside
      {&b, {59, 46}, 1402, false},                                 // another window
      {&b, {59, 46}, 1403, true},
  };
  for (const Press& p : presses)
    EXPECT_EQ(IsDoubleClickPress(*p.window, p.at, p.time), p.is_double) << p.at.x << "," << p.at.y << " at " << p.time;
  ASSERT_TRUE(platform::display::set_double_click_time(1000));
  EXPECT_FALSE(IsDoubleClickPress(a, {50, 50}, 5000));
  EXPECT_TRUE(IsDoubleClickPress(a, {50, 50}, 5600));
}

}  // namespace
