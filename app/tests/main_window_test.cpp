// The main window without devices: start-up, the function list, the page
// switch, the factory row keys, device-change deferral and single instance.
#include "AppState.h"
#include "Libraries.h"
#include "Localization.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/displays.h"
#include "ui/headless.h"

namespace {

class MainWindowTest : public FrameTest {};

// With the key created before start, the program records ProgramPath in it. With no controller the
// first pass returns the ordinary period, and three seconds of timers leave the wait dialog
// hidden.
TEST_F(MainWindowTest, StartsWithoutControllerOnTheInformationPage) {
  platform::registry::create_key("SOFTWARE\\Velmora");
  StartProgram();
  EXPECT_EQ(Pass(), DeviceMonitor::kPassPeriodMs);
  RunFor(3000);
  EXPECT_FALSE(dlg->message.IsShown());
  EXPECT_TRUE(dlg->pm_devices.empty());
  EXPECT_EQ(ActiveDevice, 0);
  EXPECT_EQ(ShownPage(), &dlg->general);
  EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Information", L"Mouse", L"Sound", L"Advanced"}));
  EXPECT_EQ(dlg->GetWindowText(), L"Velmora Touch Utility");
  EXPECT_EQ(platform::registry::get_string("SOFTWARE\\Velmora", "ProgramPath"), "Velmora Touch Utility");
}

TEST_F(MainWindowTest, WithoutDeviceOnlyTheAdvancedRowLeavesTheInformationPage) {
  StartProgram();
  // Rows 1, 2 and 0 need a device: each click leaves the information page shown and puts the
  // selection back on row 0. Only row 3 switches the page.
  for (int row : {1, 2, 0}) {
    ClickRow(row);
    EXPECT_EQ(ShownPage(), &dlg->general) << "row " << row;
    EXPECT_EQ(dlg->CurrentItem, 0);
    EXPECT_TRUE(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST).GetItemState(0, ui::ListView::kSelected));
  }
  ClickRow(3);
  EXPECT_EQ(ShownPage(), &dlg->advance);
  EXPECT_EQ(dlg->CurrentItem, AdvanceItem);
}

// F4 removes the factory row only after F5 has added it, and F5 adds it once however often it is
// pressed. A paging command rebuilds the list, which drops the row and clears FactoryRowShown.
TEST_F(MainWindowTest, FactoryRowComesWithF5AndGoesWithF4OrAnyCommand) {
  StartProgram();
  auto& list = dlg->Item<ui::ListView>(IDC_FUNCTION_LIST);
  ui::PressKey(list, ui::VK_F4);
  EXPECT_EQ(list.GetItemCount(), 4) << "F4 without F5 does nothing";
  ui::PressKey(list, ui::VK_F5);
  ui::PressKey(list, ui::VK_F5);
  ASSERT_EQ(list.GetItemCount(), 5) << "F5 twice adds one row";
  // The factory row's position depends on the edge row: row 4 here, row 5 when the edge row is
  // listed.
  EXPECT_EQ(dlg->RowToItem(4), FactoryItem) << "without the edge row the factory row is row 4";
  EXPECT_EQ(list.GetItemImage(4), 4);
  ui::PressKey(list, ui::VK_F4);
  EXPECT_EQ(list.GetItemCount(), 4);
  ui::PressKey(list, ui::VK_F5);
  dlg->Command(IDC_NEXT_DEVICES, ui::BN_CLICKED);
  EXPECT_EQ(list.GetItemCount(), 4) << "a paging click rebuilds the list";
  EXPECT_EQ(dlg->FactoryRowShown, 0);
}

TEST_F(MainWindowTest, FactoryKeysAreIgnoredWhileAToolRuns) {
  StartProgram();
  // ToolRunning is set by hand, as while a sibling program runs; F5 is then ignored.
  ToolRunning = 1;
  ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);
  EXPECT_EQ(dlg->FactoryRowShown, 0);
}

// One registry setup. `set` writes the Edge value before the program starts, and `rows` is the
// function-list length it must give.
struct EdgeCase {
  const char* name;
  std::function<void()> set;
  int rows;
};

TEST_F(MainWindowTest, EdgeValueListsTheEdgeRowOnlyWhenItIsOne) {
  // Only a DWORD of 1 lists the edge row. A missing value, a 2 and the string "1" all leave four
  // rows.
  const std::vector<EdgeCase> cases = {
      {"missing", [] {}, 4},
      {"one", [] { platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1); }, 5},
      {"two", [] { platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 2); }, 4},
      {"text", [] { platform::registry::set_string("SOFTWARE\\Velmora", "Edge", "1"); }, 4},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh machine and fresh globals, so one case's Edge value or state cannot
    // leak into the next. The key is created first because `set` writes into it.
    reinit(profile());
    ResetAppState();
    platform::registry::create_key("SOFTWARE\\Velmora");
    c.set();
    StartProgram();
    EXPECT_EQ(RowTexts().size(), static_cast<std::size_t>(c.rows)) << c.name;
    if (c.rows == 5) {
      EXPECT_EQ(RowTexts()[4], L"Edge Compensation") << c.name;
      EXPECT_EQ(dlg->RowToItem(4), EdgeItem);
      // F5 goes to the window, not the list, and still adds the factory row after the edge row.
      ui::PressKey(*dlg, ui::VK_F5);
      EXPECT_EQ(dlg->RowToItem(5), FactoryItem);
      EXPECT_EQ(RowTexts().at(5), L"Factory") << c.name;
    }
    // The window and application are torn down before the next case starts, since a second running
    // instance ends at once.
    dlg->DestroyWindow();
    app.reset();
  }
}

// While a tool runs, a change notice only sets ReenumRequest. The monitor then idles and keeps the
// request, and the first pass after ToolRunning clears does the re-enumeration and resets the
// request to 0.
TEST_F(MainWindowTest, DeviceChangeWhileAToolRunsIsLeftToTheMonitor) {
  StartProgram();
  ToolRunning = 1;
  plug(Pct());
  ui::PumpMessages();  // the machine's change notice
  EXPECT_EQ(ReenumRequest, 1);
  EXPECT_EQ(pct::GetPCTTouchPanels(), 0) << "the window does not re-enumerate while the tool runs";
  EXPECT_EQ(Pass(), DeviceMonitor::kIdlePeriodMs) << "the monitor idles while the tool runs";
  EXPECT_EQ(ReenumRequest, 1);
  EXPECT_EQ(pct::GetPCTTouchPanels(), 0);
  ToolRunning = 0;
  Pass();
  EXPECT_EQ(ReenumRequest, 0) << "the deferred re-enumeration runs on the next pass";
  EXPECT_EQ(pct::GetPCTTouchPanels(), 1);
}

TEST_F(MainWindowTest, MainIconNamesTheWindowAndIsDrawnCentredWhenMinimised) {
  StartProgram();
  const ui::Bitmap* big = dlg->GetIcon(true);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->resource_id, IDI_MAINFRAME);
  EXPECT_EQ(big->width, 32);
  ASSERT_NE(dlg->GetIcon(false), nullptr);
  EXPECT_EQ(dlg->GetIcon(false)->width, 16);
  // The drag icon is the large 32-pixel icon itself, compared by value.
  const auto* drag = reinterpret_cast<const ui::Bitmap*>(dlg->SendMessage(ui::WM_QUERYDRAGICON));
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(*drag, *big);

  dlg->Minimize(true);
  ui::PumpMessages();
  const auto& ops = ui::headless::Drawing(*dlg);
  ASSERT_GE(ops.size(), 2u);
  // When minimised, the last two draw operations are a fill of the whole client area and then the
  // icon bitmap.
  const auto& erase = ops[ops.size() - 2];
  const auto& icon = ops.back();
  const ui::Rect client = dlg->GetClientRect();
  EXPECT_EQ(erase.kind, ui::headless::DrawOp::Kind::FillRect) << "the icon's background is erased first";
  EXPECT_EQ(erase.rect, client);
  EXPECT_EQ(icon.kind, ui::headless::DrawOp::Kind::Bitmap);
  EXPECT_EQ(icon.bitmap_id, IDI_MAINFRAME);
  // Centred means equal margins within a pixel: in a client area 0..36, an icon at 2..34 leaves 2
  // on each side.
  EXPECT_LE(std::abs(icon.rect.left - (client.right - icon.rect.right)), 1);
  EXPECT_LE(std::abs(icon.rect.top - (client.bottom - icon.rect.bottom)), 1);

  dlg->Minimize(false);
  ui::PumpMessages();
  // Restored, the window draws no bitmap at all.
  for (const auto& op : ui::headless::Drawing(*dlg)) EXPECT_NE(op.kind, ui::headless::DrawOp::Kind::Bitmap);
}

TEST_F(MainWindowTest, DisplayChangeRereadsTheScreensAndRepaintsTheInformationPages) {
  StartProgram();
  ui::PumpMessages();
  const auto r = velmora_test::run_program("velmora-sim", {"display", "rotate", "1", "90"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The simulator rotates the display at once, but the library keeps its old reading until the
  // window handles the display-change message.
  EXPECT_EQ(pct::GetPCTScreenRotation(0), 0) << "the screens are read again only on the message";
  const int general_paints = ui::headless::PaintCount(dlg->general);
  ui::PumpMessages();  // the machine's change notice
  EXPECT_EQ(pct::GetPCTScreenRotation(0), 1);
  EXPECT_GT(ui::headless::PaintCount(dlg->general), general_paints) << "the shown page is painted again";
  EXPECT_TRUE(dlg->pct_general.NeedsPaint()) << "the hidden one when it is shown";
}

TEST_F(MainWindowTest, AnAcceptedPasswordShowsTheFactoryPage) {
  StartProgram();
  ASSERT_FALSE(dlg->eng.IsShown());
  // The message returns 1 and shows the factory page without going through the password page.
  EXPECT_EQ(dlg->SendMessage(WM_SHOW_FACTORY_PAGE), 1);
  EXPECT_TRUE(dlg->eng.IsShown());
}

TEST_F(MainWindowTest, ASecondInstanceEndsAtOnce) {
  StartProgram();
  CTestListApp second;
  // While the first instance runs, a second one's Start returns false.
  EXPECT_FALSE(second.Start());
}

TEST_F(MainWindowTest, ShutdownStopsTheMonitorAndResumesTheService) {
  StartProgram();
  mark_events();
  dlg->DestroyWindow();
  // Destroying the window asks the monitor to stop, so its next pass returns nullopt. The events
  // since the mark must include one aimed at the service.
  EXPECT_TRUE(StopMonitor.requested());
  EXPECT_EQ(Pass(), std::nullopt);
  bool resumed = false;
  for (const auto& e : events()) resumed = resumed || e.target == "velmoraservice";
  EXPECT_TRUE(resumed) << "the service hears that device-change checking resumes";
}

}  // namespace

namespace {

TEST_F(MainWindowTest, LanguageChangeRelabelsTheListAndShowsTheInformationPageAgain) {
  StartProgram();
  ClickRow(3);
  ASSERT_EQ(ShownPage(), &dlg->advance);
  // Item 1 of the language list is German: the row labels change, and the information page is
  // shown again on row 0.
  ASSERT_TRUE(dlg->Item<ui::ComboBox>(IDC_LANGUAGE_COMBO).UserSelect(1));
  ui::PumpMessages();
  EXPECT_EQ(RowTexts().at(1), L"Maus");
  EXPECT_EQ(RowTexts().at(2), L"Ton");
  EXPECT_EQ(ShownPage(), &dlg->general);
  EXPECT_EQ(dlg->CurrentItem, 0);
  EXPECT_TRUE(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST).GetItemState(0, ui::ListView::kSelected));
  // The mouse page's caption must match its language-file entry and be non-empty, so an empty
  // lookup cannot pass as a match.
  EXPECT_EQ(dlg->mouse.GetDlgItem(IDC_MOUSE_HID)->GetWindowText(), ReadLangString(L"ADVANCE_PAGE", L"IDC_MOUSE_HID"))
      << "every page re-reads its captions";
  EXPECT_NE(dlg->mouse.GetDlgItem(IDC_MOUSE_HID)->GetWindowText(), L"");
}

}  // namespace
