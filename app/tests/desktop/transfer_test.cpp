// The advanced page's touch-information transfers on the desktop with two
// resistive panels of one kind: the panel a transfer runs on is unplugged
// part-way, or a third panel arrives and the device buttons are rebuilt. The
// transfer stops and says it failed, no word reaches another panel, and an
// earlier file of the chosen name keeps its bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppState.h"
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

constexpr int kAdvanceRow = 3;
const std::wstring kReadFailed = L"Reading the touch information failed: the controller did not give every word.";
const std::wstring kWriteFailed = L"Writing the touch information failed: the controller did not take every word.";

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TransferDesktopTest : public DesktopTest {
 protected:
  // Two USB panels; device `active` (1 or 2) is chosen and the advanced page shown.
  void StartWithTwo(int active) {
    const std::string first = plug(resistive_panel::Entry("usb"));
    const std::string second = plug(resistive_panel::Entry("usb"));
    StartWithDevices();
    if (active == 2) ClickButton(2);
    ASSERT_EQ(ActiveDevice, active);
    ClickRow(kAdvanceRow);
    ASSERT_EQ(ShownPage(), &dlg->advance);
    running = active == 1 ? first : second;
    other = active == 1 ? second : first;
    // An earlier download, and a file to write made from it.
    std::ofstream(machine_dir() / "touch.bin", std::ios::binary) << std::string(400, '\0') << "\x66\x66";
    std::filesystem::copy_file(machine_dir() / "touch.bin", machine_dir() / "in.bin",
                               std::filesystem::copy_options::overwrite_existing);
    earlier = Bytes(machine_dir() / "touch.bin");
    others_eeprom = Eeprom(other);
    mark_events();
  }

  // A transfer started with its button and the file chosen in the dialog,
  // run until about 40 of its 100 words are done.
  void StartTransfer(int button) {
    AnswerFileDialog(machine_dir() / (button == IDC_TOUCH_TOOL ? "touch" : "in.bin"));
    ClickControl(dlg->advance, button);
    ASSERT_TRUE(dlg->progress.IsShown());
    RunFor(1200);
    ASSERT_TRUE(dlg->progress.IsShown());
  }

  nlohmann::json Eeprom(const std::string& device) const {
    return sim::hardware::record(device)->at("controller").at("eeprom");
  }

  std::string running, other, earlier;
  nlohmann::json others_eeprom;
};

TEST_F(TransferDesktopTest, ATransferWhosePanelIsUnpluggedStopsAndLeavesThePanelThatStaysAlone) {
  for (int button : {IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL}) {
    SCOPED_TRACE(button == IDC_TOUCH_TOOL ? "download" : "write");
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    reinit(profile());
    ResetAppState();
    message_boxes.clear();
    StartWithTwo(1);
    StartTransfer(button);

    ASSERT_TRUE(sim::hardware::unplug(running));
    AnswerMessageBox(Reply::Ok);
    RunWhileShown(dlg->progress);

    EXPECT_EQ(message_boxes, std::vector<std::wstring>{button == IDC_TOUCH_TOOL ? kReadFailed : kWriteFailed});
    EXPECT_EQ(resistive_panel::FramesSent(events(), other), std::vector<std::string>{});
    EXPECT_EQ(Eeprom(other), others_eeprom);
    EXPECT_EQ(Bytes(machine_dir() / "touch.bin"), earlier);
  }
}

TEST_F(TransferDesktopTest, ADownloadDuringWhichAPanelArrivesStopsBeforeTheRebuiltListMovesIt) {
  StartWithTwo(2);
  StartTransfer(IDC_TOUCH_TOOL);

  const std::string third = plug(resistive_panel::Entry("usb"));
  AnswerMessageBox(Reply::Ok);
  Settle();  // the change notice
  PassesUntilPublished();
  RunFor(1200);  // the buttons rebuilt, the first device active
  RunWhileShown(dlg->progress);

  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(message_boxes, std::vector<std::wstring>{kReadFailed});
  EXPECT_EQ(resistive_panel::TransferFramesSent(events(), other), std::vector<std::string>{});
  EXPECT_EQ(resistive_panel::TransferFramesSent(events(), third), std::vector<std::string>{});
  EXPECT_EQ(Bytes(machine_dir() / "touch.bin"), earlier);
}

}  // namespace
