// Resistive settings made on the desktop are kept by the panel: button mode
// chosen and an up edge moved by keys come back after a switch to the other
// panel and back, a restart by the close box and a replug. What a page shows
// is read through what the program sends when a key moves from it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "sim/hardware.h"
#include "x_desktop_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kMouseRow = 1, kEdgeRow = 4;
constexpr int kReportModeWord = 51, kUpEdgeWord = 73;
constexpr int kDrawingMode = 0, kButtonMode = 1;
constexpr auto kWriteLimit = 10s;  // a panel's word written after a key or a click
// From the function list the language choice and the up edge's two buttons
// come before its slider. A page chosen again gives the focus back to the
// control that had it, as a dialog does.
const std::vector<std::string> kToUpEdge(4, "Tab");

struct Panel {
  const char* bus;
  int button, other_button;  // the USB panel is listed first
  // From the function list to the report-mode group: the language choice,
  // the HID group's "Auto" and radios (a USB panel's only) and "Map Device".
  int tabs_to_report_mode;
};
void PrintTo(const Panel& panel, std::ostream* out) { *out << panel.bus; }

class XDesktopKeptSettingsTest : public XDesktopTest, public ::testing::WithParamInterface<Panel> {
 protected:
  void SetUp() override {
    XDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);  // the edge row listed
    usb_ = plug(R"({"kind": "resistive", "bus": "usb"})"_json);
    serial_ = plug(R"({"kind": "resistive", "bus": "rs232", "port": "COM1"})"_json);
    panel_ = GetParam().bus == std::string("usb") ? usb_ : serial_;
  }

  int Word(const char* copy, int address) const {
    return sim::hardware::record(panel_)->at("controller").at(copy).at(address).get<int>();
  }
  // Polls until the panel's word holds `value`.
  bool Becomes(const char* copy, int address, int value) const {
    return x_desktop::PollUntil([&] { return Word(copy, address) == value; }, kWriteLimit);
  }
  bool RamBecomes(int address, int value) const { return Becomes("ram", address, value); }

  // The device buttons stand side by side from 5 px in along the window's
  // top, each a fifth of its width and 5 px more wide, from 10 px down to a
  // ninth of its height less 10.
  void ClickDeviceButton(int k) {
    const auto [width, height] = desktop_->Size(window_);
    const int button_width = width / 5 + 5;
    desktop_->ClickIn(window_, 5 + (k - 1) * button_width + button_width / 2, height / 18);
    WaitUntilQuiet();  // the panel read and its pages filled
  }
  // The function list's rows are as high as its selected one, from its top.
  void ClickRow(int row) {
    ASSERT_TRUE(list_top_) << "no selected row seen in the function list";
    const auto [left, top, right, bottom] = *list_top_;
    const int height = bottom - top + 1;
    desktop_->ClickIn(window_, (left + right) / 2, top + row * height + height / 2);
  }
  // Started: the first panel's information page, its row selected.
  void Start() {
    window_ = StartProgram();
    ASSERT_FALSE(window_.empty());
    list_top_ = desktop_->SelectedRow(window_);
    ASSERT_TRUE(list_top_) << "no selected row in the function list";
  }

  // Once the other panel is chosen the EEPROM holds button mode and the
  // edge; the panel chosen again, its mouse page shows button mode (Left from
  // the group's checked radio chooses drawing mode, Right button mode again)
  // and its edge page the edge (Left on the slider writes one less).
  // `started`: the program has just started, so the pages' focus comes from the list.
  void ExpectShown(const char* after, bool started) {
    SCOPED_TRACE(after);
    ClickDeviceButton(GetParam().other_button);
    EXPECT_TRUE(Becomes("eeprom", kReportModeWord, kButtonMode)) << "button mode is not kept";
    EXPECT_TRUE(Becomes("eeprom", kUpEdgeWord, edge_)) << "the edge is not kept";
    ClickDeviceButton(GetParam().button);
    ClickRow(kMouseRow);
    if (started) desktop_->Keys(ToReportMode());
    desktop_->Keys({"Left"});
    // Left from drawing mode would go on to "Disable mode" and its warning.
    ASSERT_TRUE(RamBecomes(kReportModeWord, kDrawingMode)) << "the page did not show button mode checked";
    desktop_->Keys({"Right"});
    ASSERT_TRUE(RamBecomes(kReportModeWord, kButtonMode));
    ClickRow(kEdgeRow);
    if (started) desktop_->Keys(kToUpEdge);
    desktop_->Keys({"Left"});
    ASSERT_TRUE(RamBecomes(kUpEdgeWord, edge_ - 1)) << "the slider did not show " << edge_;
    edge_ = Word("ram", kUpEdgeWord);
  }
  std::vector<std::string> ToReportMode() const {
    return std::vector<std::string>(GetParam().tabs_to_report_mode, "Tab");
  }
  void Close() {
    EXPECT_TRUE(desktop_->ClickCloseBox(window_)) << "no close box";
    ExpectShutDown();
  }

  std::string usb_, serial_, panel_;
  std::string window_;
  std::optional<std::array<int, 4>> list_top_;
  int edge_ = 0;
};

TEST_P(XDesktopKeptSettingsTest, ButtonModeAndAnEdgeAreKeptAcrossASwitchARestartAndAReplug) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ClickDeviceButton(GetParam().button);
  ClickRow(kMouseRow);
  desktop_->Keys(ToReportMode());
  desktop_->Keys({"Right"});
  ASSERT_TRUE(RamBecomes(kReportModeWord, kButtonMode)) << "the arrow did not choose button mode";
  ClickRow(kEdgeRow);
  desktop_->Keys(kToUpEdge);
  desktop_->Keys({"Next", "Next", "Right"});  // a fifth of the range twice, and one more
  ASSERT_TRUE(RamBecomes(kUpEdgeWord, 201)) << "the keys did not move the up edge";
  edge_ = 201;

  ASSERT_NO_FATAL_FAILURE(ExpectShown("a switch to the other panel and back", false));
  Close();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectShown("a restart", true));
  Close();
  for (const char* command : {"unplug", "replug"}) {
    const auto done = velmora_test::run_program("velmora-sim", {command, panel_});
    ASSERT_EQ(done.exit_code, 0) << done.err;
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectShown("a replug", true));
  Close();
}

INSTANTIATE_TEST_SUITE_P(Panels, XDesktopKeptSettingsTest,
                         ::testing::Values(Panel{"usb", 1, 2, 5}, Panel{"rs232", 2, 1, 3}),
                         [](const ::testing::TestParamInfo<Panel>& info) { return std::string(info.param.bus); });

}  // namespace
