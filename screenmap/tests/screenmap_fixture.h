// The mapping tool on a fresh simulated machine: a service window, the PCT
// filter driver, displays and controllers as each test needs them, the tool
// started in-process on the headless backend and the virtual clock.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map_tool.h"
#include "platform/display.h"
#include "velmora_test/machine_test.h"

class ScreenMapTest : public velmora_test::MachineTest {
 protected:
  // 1920 x 1080 at the origin, 1280 x 1024 to its left, 1024 x 768 to its right.
  static const std::vector<platform::display::Rect> kThreeDisplays;

  nlohmann::json profile() const override;
  void SetUp() override;
  void TearDown() override;

  static nlohmann::json Pct(nlohmann::json collections = {"vendor", "digitizer", "mouse"});
  // A resistive USB panel; its touches come from its mouse collection.
  static nlohmann::json ResistiveUsb();

  void SetDisplays(const std::vector<platform::display::Rect>& rects);
  // Leaves the PCT controllers as the settings program does once it has shown
  // them: their parameter sets in flash and registry under their serial numbers.
  static void SetUpPctControllers();
  // A controller's display as a fresh caplib reads it back from its flash or the registry.
  static int StoredPctDisplay(int index, bool from_flash);
  // Starts the tool; its exit code when it shows no window.
  std::optional<int> StartTool();
  screenmap::MapWindow& Window() const { return *tool_->Window(); }
  bool WindowShown() const { return tool_->Window() && tool_->Window()->IsWindow(); }

  // A touch on the panel, then long enough for the window to read it.
  void Touch(const std::string& device_id);
  void RunFor(std::uint64_t ms);

  // What the PCT filter driver was last told about the controller's display;
  // nullopt when nothing.
  static std::optional<int> FilterDisplayNumber(const std::string& device_id);

 private:
  std::unique_ptr<screenmap::MapTool> tool_;
};
