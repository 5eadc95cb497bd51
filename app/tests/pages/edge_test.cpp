// The edge compensation page on a simulated machine with a resistive panel on
// USB or RS-232: what the four edges show, and what each slider release and
// step button sends to the panel and keeps as the controller's values.
#include <string>
#include <vector>

#include "AppState.h"
#include "ResAccess.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/headless.h"

namespace {

using namespace resistive_panel;

// OpenPage sets the Edge value under this key to 1 before starting the program.
constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";
constexpr int kEdgeRow = 4;  // information, mouse, sound, advanced, edge

// One edge's controls and where the panel keeps it.
struct Edge {
  const char* name;
  // Control ids: the slider, the edit field that mirrors it, and the step buttons that decrease
  // and increase the value by one.
  int slider, field, decrease, increase;
  // Index of this edge in ResTouchParams, where the program keeps the controller's value.
  ResParam param;
  // Address of the edge's word in controller RAM. It also serves as the JSON key for the panel's
  // starting words in OpenPage.
  int word;
};
const Edge kUp{"up", IDC_UP_EDGE_SLIDER, IDC_UP_EDGE_EDIT, IDC_SMALL_BTN1, IDC_LARGE_BTN1, UpEdgeValue, 73};
const Edge kLeft{"left", IDC_LEFT_EDGE_SLIDER, IDC_LEFT_EDGE_EDIT, IDC_SMALL_BTN2, IDC_LARGE_BTN2, LeftEdgeValue, 71};
const Edge kRight{"right", IDC_RIGHT_EDGE_SLIDER, IDC_RIGHT_EDGE_EDIT, IDC_SMALL_BTN3, IDC_LARGE_BTN3, RightEdgeValue, 70};
const Edge kBottom{"bottom", IDC_BOTTOM_EDGE_SLIDER, IDC_BOTTOM_EDGE_EDIT, IDC_SMALL_BTN4, IDC_LARGE_BTN4, DownEdgeValue, 72};
// Listed in the order up, left, right, bottom.
const Edge kAllEdges[] = {kUp, kLeft, kRight, kBottom};

// "SR" frame that sets working word `word` to `value`.
std::string SetWordFrame(int word, int value) {
  char frame[16];
  // The word is written as two uppercase hex digits and the value as four. For example,
  // SetWordFrame(72, 333) gives "SR48014D", since 72 is 0x48 and 333 is 0x14D.
  std::snprintf(frame, sizeof frame, "SR%02X%04X", word, value);
  return frame;
}

// Fixture for the edge page. id is the simulated panel, and target is where its frames are
// addressed: COM1 for the serial panel, or the device id for USB.
class EdgePageTest : public FrameTest {
 protected:
  // A panel on `bus` whose edges are up 10, left 20, right 30, bottom 40
  // unless `words` says otherwise; it is active with the edge page shown.
  void OpenPage(const std::string& bus = "usb", nlohmann::json words = nlohmann::json::object()) {
    // Tests that open the page several times tear down the previous window, app and state first.
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset(), reinit(profile()), ResetAppState();
    platform::registry::create_key(kSettingsKey);
    platform::registry::set_dword(kSettingsKey, "Edge", 1);
    nlohmann::json edges = {{"73", 10}, {"71", 20}, {"70", 30}, {"72", 40}};
    // Words passed by the caller replace the defaults with the same address key and leave the
    // others as they are.
    edges.update(words);
    id = plug(Entry(bus, {{"words", edges}}));
    target = bus == "rs232" ? "COM1" : id;
    StartWithDevices();
    ASSERT_EQ(ActiveDevice, 1);
    ClickRow(kEdgeRow);
    ASSERT_EQ(ShownPage(), &page());
    mark_events();
  }

  EdgeDlg& page() const { return dlg->edge; }
  ui::Slider& slider(const Edge& e) const { return page().Item<ui::Slider>(e.slider); }
  std::wstring field(const Edge& e) const { return page().GetDlgItem(e.field)->GetWindowText(); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }
  // Reads the panel's RAM, not its EEPROM, at the edge's address.
  int word(int address) const { return sim::hardware::record(id)->at("controller").at("ram").at(address).get<int>(); }
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (const auto& f : FramesSent(events(), target))
      if (f.rfind("SR", 0) == 0 || f.rfind("SP", 0) == 0) out.push_back(f);
    return out;
  }

  void Click(int id) { ClickControl(page(), id); }
  void Repaint() { RepaintPage(page()); }
  // Each edge's slider and field.
  void ExpectShown(const Edge& e, int value) const {
    EXPECT_EQ(slider(e).GetPos(), value) << e.name;
    EXPECT_EQ(field(e), std::to_wstring(value)) << e.name;
  }

  std::string id, target;
};

TEST_F(EdgePageTest, ShowsTheFourEdgesOfTheActivePanelWithTheLanguageTexts) {
  OpenPage();
  ExpectShown(kUp, 10);
  ExpectShown(kLeft, 20);
  ExpectShown(kRight, 30);
  ExpectShown(kBottom, 40);
  for (const Edge& e : kAllEdges) {
    EXPECT_EQ(slider(e).GetRangeMin(), 0);
    EXPECT_EQ(slider(e).GetRangeMax(), 500);
    for (int control : {e.slider, e.decrease, e.increase}) EXPECT_TRUE(enabled(control)) << control;
    EXPECT_EQ(page().GetDlgItem(e.decrease)->GetWindowText(), L"Smaller");
    EXPECT_EQ(page().GetDlgItem(e.increase)->GetWindowText(), L"Larger");
  }
  EXPECT_EQ(page().GetDlgItem(IDC_BOTTOM_EDGE)->GetWindowText(), L"Bottom edge");
  EXPECT_EQ(page().GetDlgItem(IDC_COMPESATION_STATIC)->GetWindowText(), L"Edge Compensation");
  EXPECT_TRUE(writes().empty()) << "showing writes nothing";
}

// Each bus is run in turn with a fresh page, because OpenPage tears down the previous one.
TEST_F(EdgePageTest, DraggingFollowsInTheFieldAndTheReleaseWritesTheEdgeOnce) {
  for (const char* bus : {"usb", "rs232"}) {
    SCOPED_TRACE(bus);
    OpenPage(bus);
    for (int pos : {120, 250, 333}) {
      // Each drag position shows up in the field at once, but the panel receives nothing until the
      // thumb is released.
      ASSERT_TRUE(slider(kBottom).UserDrag(pos));
      ui::PumpMessages();
      EXPECT_EQ(field(kBottom), std::to_wstring(pos));
    }
    EXPECT_TRUE(writes().empty()) << "nothing is written while the thumb moves";
    // The release sends one frame with the last position, 333, and both the RAM word 72 and
    // ResTouchParams[DownEdgeValue] become 333.
    slider(kBottom).UserRelease();
    ui::PumpMessages();
    EXPECT_EQ(writes(), std::vector<std::string>{SetWordFrame(kBottom.word, 333)});
    EXPECT_EQ(word(kBottom.word), 333);
    EXPECT_EQ(ResTouchParams[DownEdgeValue], 333);
    EXPECT_TRUE(enabled(kBottom.slider));
    // After a repaint, the released edge keeps 333 and the right edge is still 30, so only one
    // edge changed.
    Repaint();
    ExpectShown(kBottom, 333);
    ExpectShown(kRight, 30);
    EXPECT_EQ(word(kRight.word), 30);
  }
}

TEST_F(EdgePageTest, StepButtonsMoveOneEdgeByOneWithinZeroTo500) {
  const struct {
    const Edge& edge;
    int start;
    bool increase;
    int expected;  // -1: nothing is written
  } cases[] = {
      {kUp, 10, true, 11},      {kUp, 10, false, 9},       {kLeft, 1, false, 0},    {kRight, 499, true, 500},
      {kBottom, 40, true, 41},  {kBottom, 0, false, -1},   {kRight, 500, true, -1}, {kUp, 500, false, 499},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edge.name) + (c.increase ? " + from " : " - from ") + std::to_string(c.start));
    // Only the tested edge's word is overridden with the starting value; the other three keep
    // their defaults.
    OpenPage("usb", {{std::to_string(c.edge.word), c.start}});
    const int button = c.increase ? c.edge.increase : c.edge.decrease;
    Click(button);
    // The value expected afterwards: the new value, or the starting one when nothing is written.
    const int now = c.expected < 0 ? c.start : c.expected;
    EXPECT_EQ(writes(), c.expected < 0 ? std::vector<std::string>{}
                                       : std::vector<std::string>{SetWordFrame(c.edge.word, c.expected)});
    EXPECT_EQ(word(c.edge.word), now);
    EXPECT_EQ(ResTouchParams[c.edge.param], now);
    ExpectShown(c.edge, now);
    EXPECT_TRUE(enabled(button));
  }
}

TEST_F(EdgePageTest, WithoutAResistiveControllerEveryEdgeIsDisabledAtZero) {
  const struct {
    const char* name;
    bool pct;
  } cases[] = {{"no controller", false}, {"PCT controller", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case tears down the previous program so its controller does not carry over.
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset(), reinit(profile()), ResetAppState();
    // The PCT case plugs only a PCT device, so there is still no resistive controller.
    if (c.pct) plug(Pct());
    ResTouchParams[UpEdgeValue] = 77;  // left over from a resistive controller
    StartWithDevices();
    ASSERT_EQ(PCTFlag, c.pct ? 1 : 0);
    // The page is shown directly rather than through its row.
    page().ShowWindow(true);
    ui::PumpMessages();
    for (const Edge& e : kAllEdges) {
      // Every edge shows 0, even though ResTouchParams still held 77 for the up edge.
      ExpectShown(e, 0);
      for (int control : {e.slider, e.decrease, e.increase}) EXPECT_FALSE(enabled(control)) << control;
    }
  }
}

TEST_F(EdgePageTest, APanelThatFallsSilentLeavesMinusOneAsTheEdge) {
  OpenPage();
  // From here on the simulated controller stops answering.
  ASSERT_TRUE(sim::hardware::update(id, [](nlohmann::json& r) { r["controller"]["answers"] = false; }));
  // The click still sends 10 + 1 = 11.
  Click(kUp.increase);
  EXPECT_EQ(writes(), std::vector<std::string>{SetWordFrame(kUp.word, 11)}) << "the write goes out unanswered";
  // No answer comes back, so the stored value becomes -1; the slider sits at 0 and the other edges
  // keep their values.
  EXPECT_EQ(ResTouchParams[UpEdgeValue], -1);
  EXPECT_EQ(slider(kUp).GetPos(), 0);
  EXPECT_TRUE(enabled(kUp.increase));
  ExpectShown(kLeft, 20);
}

}  // namespace
