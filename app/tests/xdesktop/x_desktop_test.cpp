// The settings program as a person uses it on a desktop: the real program
// on an X display with a window manager, driven by real key presses and
// clicks, its effect read from the simulated machine and the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/hardware.h"
#include "x_desktop_fixture.h"

namespace {

using namespace std::chrono_literals;

TEST_F(XDesktopTest, ClosingTheWindowSavesTheControllerEndsTheProgramAndTheNextStartOpensIt) {
  // Plugged as a person plugs one: a controller the library rates ready.
  const auto plugged = velmora_test::run_program("velmora-sim", {"plug", "pct"});
  ASSERT_EQ(plugged.exit_code, 0) << plugged.err;
  const std::string pct = plugged.out.substr(0, plugged.out.find('\n'));
  struct Way {
    const char* name;
    std::function<void(const std::string& window)> close;
  };
  const Way ways[] = {
      {"close box", [](const std::string& w) { EXPECT_TRUE(desktop_->ClickCloseBox(w)) << "no close box"; }},
      {"Alt+F4", [](const std::string&) { desktop_->Keys({"alt+F4"}); }},
      {"window manager", [](const std::string& w) { desktop_->CloseByWindowManager(w); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string window = StartProgram();
    ASSERT_FALSE(window.empty());
    way.close(window);
    ExpectShutDown();
    // The active controller is made permanent (WriteToFlash) before the service hears of the end.
    std::int64_t notice = 0;
    for (const auto& e : events("message"))
      if (e.payload.find(kShutdownNotice) != std::string::npos) notice = e.seq;
    const auto sent = events("set_feature");
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const sim::Event& e) { return e.target == pct && e.seq < notice; }))
        << "nothing saved to the controller";
  }
}

TEST_F(XDesktopTest, EnterOnTheFunctionListOrEscEndsTheProgram) {
  plug(R"({"kind": "resistive", "bus": "usb"})"_json);
  for (const char* key : {"Return", "Escape"}) {
    SCOPED_TRACE(key);
    ASSERT_FALSE(StartProgram().empty());
    desktop_->Keys({key});  // the function list has the first focus
    ExpectShutDown();
  }
}

TEST_F(XDesktopTest, EnterOnAFocusedPushButtonPressesItAndTheFocusComesBackToTheFirstTabStop) {
  plug(R"({"kind": "resistive", "bus": "usb"})"_json);
  const std::string window = StartProgram();
  ASSERT_FALSE(window.empty());
  // Each tool runs with the main window hidden and its button disabled; keys
  // wait for the window to be back on the screen.
  const auto back_from = [&](const char* tool) {
    EXPECT_TRUE(x_desktop::PollUntil([&] { return LogHas("program", tool); }, kEndLimit)) << tool << " did not run";
    EXPECT_FALSE(program_->WaitForExit(0ms).has_value()) << "Enter on a push button ended the program";
    EXPECT_EQ(desktop_->WaitForWindow(program_->Pid(), kTitle, kEndLimit), window) << "the window did not come back";
    desktop_->Activate(window);
  };
  // From the function list: the language selector, then the information page's buttons.
  desktop_->Keys({"Tab", "Tab", "Tab", "Return"});
  back_from("calibwiz -D0 -9");
  // The button that had the focus was disabled when the window came back, so
  // the focus is on the first tab stop, the function list: two stops on is
  // "Drawing test".
  desktop_->Keys({"Tab", "Tab", "Return"});
  back_from("sketchprobe");
  // The function list again, where Enter ends the program.
  desktop_->Keys({"Return"});
  ExpectShutDown();
}

TEST_F(XDesktopTest, ARadioGroupIsOneTabStopAndTheArrowsChooseInIt) {
  const std::string panel = plug(R"({"kind": "resistive", "bus": "usb"})"_json);
  const auto report_mode = [&] { return sim::hardware::record(panel)->at("controller").at("ram").at(51).get<int>(); };
  const std::string window = StartProgram();
  ASSERT_FALSE(window.empty());
  // The function list's selected first row; the mouse page is the row below it.
  const auto first = desktop_->SelectedRow(window);
  ASSERT_TRUE(first) << "no selected row in the function list";
  const auto [left, top, right, bottom] = *first;
  desktop_->ClickIn(window, (left + right) / 2, bottom + (bottom - top) / 2 + 2);
  ASSERT_EQ(report_mode(), 0) << "the panel starts in drawing mode";
  // From the list: the language choice, "Auto", the HID group, "Map Device",
  // then the report-mode group, whose checked radio is its one stop.
  desktop_->Keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Right"});
  EXPECT_TRUE(x_desktop::PollUntil([&] { return report_mode() == 1; }, kEndLimit)) << "the arrow did not choose button mode";
  // Out of the group and back: its stop is the radio now checked.
  desktop_->Keys({"Tab", "shift+Tab", "Left"});
  EXPECT_TRUE(x_desktop::PollUntil([&] { return report_mode() == 0; }, kEndLimit)) << "back in the group, not on its checked radio";
  desktop_->Keys({"Escape"});
  ExpectShutDown();
}

TEST_F(XDesktopTest, TheMainWindowCanBeNeitherResizedNorMaximised) {
  plug(R"({"kind": "resistive", "bus": "usb"})"_json);
  const std::string window = StartProgram();
  ASSERT_FALSE(window.empty());
  const auto actions = desktop_->AllowedActions(window);
  const auto has = [&](const char* a) { return std::find(actions.begin(), actions.end(), a) != actions.end(); };
  EXPECT_TRUE(has("CLOSE"));
  EXPECT_TRUE(has("MINIMIZE"));
  EXPECT_FALSE(has("RESIZE"));
  EXPECT_FALSE(has("MAXIMIZE_HORZ") || has("MAXIMIZE_VERT"));
  EXPECT_TRUE(desktop_->HasTitleBar(window));
  desktop_->Keys({"Escape"});
  ExpectShutDown();
}

}  // namespace
