/*
 * Implements the screen-map fixture on top of MachineTest. Each test starts from the empty profile
 * plus a service window and the capfilt driver, with a reset headless UI that reads resources from
 * the built resource folder. A MapTool is created by StartTool and released in TearDown. The PCT
 * helpers go through caplib, initialising it again before each read so a value comes back as a
 * fresh caplib would see it. FilterDisplayNumber reads what the simulated filter driver holds.
 */
#include "screenmap_fixture.h"

#include <cstdio>

#include "caplib/caplib.h"
#include "sim/capfilt.h"
#include "sim/displays.h"
#include "sim/hardware.h"
#include "sim/touch.h"
#include "ui/headless.h"
#include "ui/resources.h"

// Rects are left, top, right, bottom; the second has a negative left edge, so it lies left of the
// origin.
const std::vector<platform::display::Rect> ScreenMapTest::kThreeDisplays{
    {0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 2944, 768}};

nlohmann::json ScreenMapTest::profile() const {
  auto p = velmora_test::builtin_profile("empty");
  p["windows"] = nlohmann::json::array({{{"title", "velmoraservice"}, {"class", "VelmoraServiceWnd"}, {"owner", "service"}}});
  p["drivers"] = nlohmann::json::array({"capfilt"});
  return p;
}

void ScreenMapTest::SetUp() {
  MachineTest::SetUp();
  ui::headless::Reset();
  ui::resources::SetDirectory(velmora_test::bin_dir() / "resources");
}

void ScreenMapTest::TearDown() {
  // The tool and its window are released before MachineTest::TearDown closes the store and deletes
  // the machine folder.
  tool_.reset();
  MachineTest::TearDown();
}

nlohmann::json ScreenMapTest::Pct(nlohmann::json collections) {
  return {{"kind", "pct"}, {"collections", std::move(collections)}};
}

nlohmann::json ScreenMapTest::ResistiveUsb() {
  return {{"kind", "resistive"}, {"bus", "usb"}};
}

void ScreenMapTest::SetDisplays(const std::vector<platform::display::Rect>& rects) {
  sim::displays::set_layout(rects);
}

void ScreenMapTest::SetUpPctControllers() {
  InitialPCTReslib(0, 1);
  // Every controller's parameter set must load from flash (1 means loaded), or the test stops at
  // the first one that does not.
  for (int i = 0; i < GetPCTTouchPanels(); ++i) ASSERT_EQ(GetCurrAllParamasFlash(i), 1) << "controller " << i;
}

int ScreenMapTest::StoredPctDisplay(int index, bool from_flash) {
  // caplib is initialised again before each read, so the value comes from flash or the registry as
  // a fresh caplib loads it.
  InitialPCTReslib(0, 1);
  const int loaded = from_flash ? GetCurrAllParamasFlash(index) : GetCurrAllParamasReg(index);
  EXPECT_EQ(loaded, 1) << (from_flash ? "flash" : "registry") << " of controller " << index;
  return GetPCTScreenNumber(index);
}

std::optional<int> ScreenMapTest::StartTool() {
  tool_ = std::make_unique<screenmap::MapTool>();
  return tool_->Start();
}

// Touch runs 50 ms of virtual time after the touch so the window can read it; tests that inject
// touches through sim::touch directly skip this wait.
void ScreenMapTest::Touch(const std::string& device_id) {
  std::string reason;
  ASSERT_TRUE(sim::touch(device_id, reason)) << reason;
  RunFor(50);
}

void ScreenMapTest::RunFor(std::uint64_t ms) { ui::headless::RunFor(ms); }

std::optional<int> ScreenMapTest::FilterDisplayNumber(const std::string& device_id) {
  const auto record = sim::hardware::record(device_id);
  if (!record) return std::nullopt;
  const auto held = sim::capfilt::held();
  for (const auto& collection : (*record)["collections"]) {
    if (collection["name"] != "mouse") continue;
    const std::string pdo = collection["pdo"];
    char key[16];
    // The key is the hex number after the last backslash of the collection's PDO name, printed as
    // eight uppercase digits: a PDO ending in "\1a" gives "0000001A".
    std::snprintf(key, sizeof key, "%08lX", std::strtoul(pdo.c_str() + pdo.rfind('\\') + 1, nullptr, 16));
    // Only mouse collections are looked at; the first one with an entry in the driver's
    // display_numbers decides the result.
    if (held.contains("display_numbers") && held["display_numbers"].contains(key))
      return held["display_numbers"][key].get<int>();
  }
  return std::nullopt;
}
