// Closing the main window while the factory page's "Read all" or the
// advanced page's download reads the EEPROM words of a resistive panel: the
// program ends as a close always ends it, the panel gets its report mode back
// before the shutdown makes its values permanent, no transfer window or
// completion box outlives the main window, no file is left, and the next
// start opens the window again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../pages/resistive_panel.h"
#include "platform/registry.h"
#include "sim/hardware.h"
#include "x_desktop_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr int kReportModeWord = 51;
constexpr int kTransferReportMode = 3;
constexpr char kEnterTransferMode[] = "SR330003";
constexpr char kReadLastWord[] = "GP63";
constexpr char kPassword[] = "ab12345678";
// One panel on the demo machine's displays: Information, Mouse, Sound,
// Advanced, then the row F5 adds.
constexpr int kAdvancedRow = 3, kFactoryRow = 4;
// From the function list: the language choice, then on the factory page
// sensitivity, sensor pattern, "Auto sensing" and the word list before
// "Read all"; on the advanced page the two calibrations, "Search Device" and
// "Windows system tool" before "Download Touch Inform.".
const std::vector<std::string> kToTheTransferButton(6, "Tab");
constexpr int kWordsReadBeforeTheClose = 10;

class XTransferCloseTest : public XDesktopTest {
 protected:
  void SetUp() override {
    XDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto plugged = velmora_test::run_program("velmora-sim", {"plug", "resistive", "--bus", "usb"});
    ASSERT_EQ(plugged.exit_code, 0) << plugged.err;
    panel_ = plugged.out.substr(0, plugged.out.find('\n'));
    platform::registry::set_string("SOFTWARE\\Velmora", "FactoryPassword", kPassword);
  }

  nlohmann::json Words(const char* copy) const { return sim::hardware::record(panel_)->at("controller").at(copy); }
  std::vector<std::string> Frames() const { return resistive_panel::FramesSent(events(), panel_); }
  // The log position of the first `frame` sent to the panel after `from`; 0 when none was.
  std::int64_t FrameSeq(const std::string& frame, std::int64_t from) const {
    for (const auto& e : events())
      if (e.seq > from && resistive_panel::FramesSent({e}, panel_) == std::vector<std::string>{frame}) return e.seq;
    return 0;
  }
  std::int64_t NoticeSeq() const {
    for (const auto& e : events("message"))
      if (e.payload.find(kShutdownNotice) != std::string::npos) return e.seq;
    return 0;
  }
  int WordsRead() const {
    const auto frames = resistive_panel::TransferFramesSent(events(), panel_);
    return static_cast<int>(std::count_if(frames.begin(), frames.end(), [](const std::string& f) { return f.starts_with("GP"); }));
  }

  void ClickRow(const std::string& window, int row) {
    const auto first = desktop_->SelectedRow(window);
    ASSERT_TRUE(first) << "no selected row in the function list";
    const auto [left, top, right, bottom] = *first;
    desktop_->ClickIn(window, (left + right) / 2, top + row * (bottom - top + 1) + (bottom - top) / 2);
  }
  // F5, the factory row and its password, then "Read all".
  void PressReadAll(const std::string& window) {
    desktop_->Keys({"F5"});
    ASSERT_NO_FATAL_FAILURE(ClickRow(window, kFactoryRow));
    ASSERT_FALSE(desktop_->WaitForWindow(program_->Pid(), "Password", kEndLimit).empty()) << "no password dialog";
    desktop_->Type(kPassword);
    desktop_->Keys({"Return"});
    desktop_->Keys(kToTheTransferButton);
    desktop_->Keys({"Return"});
  }
  // The advanced page's "Download Touch Inform.", into DownloadFile().
  void PressDownload(const std::string& window) {
    ASSERT_NO_FATAL_FAILURE(ClickRow(window, kAdvancedRow));
    desktop_->Keys(kToTheTransferButton);
    desktop_->Keys({"Return"});
    ASSERT_FALSE(desktop_->WaitForWindow(program_->Pid(), "Save As", kEndLimit).empty()) << "no file dialog";
    desktop_->Type(DownloadFile().string());
    desktop_->Keys({"Return"});
  }
  std::filesystem::path DownloadFile() const { return machine_dir() / "touch.bin"; }
  // Until the panel is in the transfer's report mode.
  bool TransferStarted() const {
    return x_desktop::PollUntil(
        [&] {
          const auto f = Frames();
          return std::find(f.begin(), f.end(), kEnterTransferMode) != f.end();
        },
        kEndLimit);
  }

  // Until the program ends: whether a window of it other than those shown at
  // the close came up, or one stayed once the main window had gone.
  bool StrayWindowUntilExit(const std::string& window, const std::vector<std::string>& shown_at_close) {
    bool stray = false;
    x_desktop::PollUntil(
        [&] {
          const auto now = desktop_->VisibleWindows(program_->Pid());
          const bool main_gone = std::find(now.begin(), now.end(), window) == now.end();
          for (const std::string& w : now)
            if (main_gone || std::find(shown_at_close.begin(), shown_at_close.end(), w) == shown_at_close.end())
              stray = true;
          return program_->WaitForExit(0ms).has_value();
        },
        kEndLimit);
    return stray;
  }

  std::string panel_;
};

TEST_F(XTransferCloseTest, ClosingTheWindowDuringATransferEndsTheProgramAndGivesThePanelItsReportModeBack) {
  const int mode = Words("ram").at(kReportModeWord).get<int>();
  ASSERT_NE(mode, kTransferReportMode);
  struct Transfer {
    const char* name;
    std::function<void(const std::string& window)> press;
  };
  const Transfer transfers[] = {
      {"Read all", [this](const std::string& w) { PressReadAll(w); }},
      {"Download Touch Inform.", [this](const std::string& w) { PressDownload(w); }},
  };
  struct Way {
    const char* name;
    std::function<void(const std::string& window)> close;
  };
  const Way ways[] = {
      {"close box", [](const std::string& w) { EXPECT_TRUE(desktop_->ClickCloseBox(w)) << "no close box"; }},
      // The progress dialog has the keyboard; a person gives it back to the main window first.
      {"Alt+F4",
       [](const std::string& w) {
         desktop_->Activate(w);
         desktop_->Keys({"alt+F4"});
       }},
  };
  for (const Transfer& transfer : transfers) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(transfer.name) + ", " + way.name);
      const std::string window = StartProgram();
      ASSERT_FALSE(window.empty());
      EXPECT_EQ(Words("ram").at(kReportModeWord), mode) << "the panel started in another report mode";
      ASSERT_NO_FATAL_FAILURE(transfer.press(window));
      ASSERT_TRUE(TransferStarted()) << "the transfer did not start";
      ASSERT_TRUE(x_desktop::PollUntil([&] { return WordsRead() >= kWordsReadBeforeTheClose; }, kEndLimit));
      const auto shown = desktop_->VisibleWindows(program_->Pid());
      ASSERT_GE(shown.size(), 2u) << "no progress dialog";
      way.close(window);
      EXPECT_FALSE(StrayWindowUntilExit(window, shown)) << "a window of the program outlived the main window";
      ExpectShutDown();

      // The transfer's stop gives the panel its mode back before the shutdown
      // saves it, and nothing of the transfer follows.
      const std::int64_t entered = FrameSeq(kEnterTransferMode, 0);
      ASSERT_NE(entered, 0);
      EXPECT_EQ(FrameSeq(kReadLastWord, entered), 0) << "the transfer ran to its end";
      char restore[16];
      std::snprintf(restore, sizeof restore, "SR33%04X", mode);
      const std::int64_t restored = FrameSeq(restore, entered);
      ASSERT_NE(restored, 0) << "the report mode was not given back";
      EXPECT_LT(restored, NoticeSeq()) << "the shutdown saved the panel in the transfer's report mode";
      std::vector<sim::Event> after;
      for (const auto& e : events())
        if (e.seq > restored) after.push_back(e);
      EXPECT_EQ(resistive_panel::TransferFramesSent(after, panel_), std::vector<std::string>{});
      // The shutdown made the working values permanent, the panel's own mode among them.
      EXPECT_EQ(Words("ram").at(kReportModeWord), mode);
      EXPECT_EQ(Words("eeprom"), Words("ram")) << "the panel keeps other values than it runs on";
      EXPECT_FALSE(std::filesystem::exists(DownloadFile())) << "an unfinished download left a file";
    }
  }
  ASSERT_FALSE(StartProgram().empty());
  desktop_->Keys({"Escape"});
  ExpectShutDown();
}

}  // namespace
