// The edge compensation page on the desktop: each edge's slider by mouse and
// keyboard, and its decrease and increase buttons, with the value the panel keeps.
#include <string>

#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

constexpr int kEdgeRow = 4;  // information, mouse, sound, advanced, edge

// One edge's controls and the panel's working word for it.
struct Edge {
  const char* name;
  int slider, field, decrease, increase, word;
};
constexpr Edge kEdges[] = {
    {"up", IDC_UP_EDGE_SLIDER, IDC_UP_EDGE_EDIT, IDC_SMALL_BTN1, IDC_LARGE_BTN1, 73},
    {"left", IDC_LEFT_EDGE_SLIDER, IDC_LEFT_EDGE_EDIT, IDC_SMALL_BTN2, IDC_LARGE_BTN2, 71},
    {"right", IDC_RIGHT_EDGE_SLIDER, IDC_RIGHT_EDGE_EDIT, IDC_SMALL_BTN3, IDC_LARGE_BTN3, 70},
    {"bottom", IDC_BOTTOM_EDGE_SLIDER, IDC_BOTTOM_EDGE_EDIT, IDC_SMALL_BTN4, IDC_LARGE_BTN4, 72},
};

class EdgeDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    platform::registry::create_key("SOFTWARE\\Velmora");
    platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
    id = PlugAndChoose(resistive_panel::Entry("usb", {{"words", {{"73", 10}, {"71", 20}, {"70", 30}, {"72", 40}}}}),
                       kEdgeRow);
    ASSERT_EQ(ShownPage(), &page());
  }
  EdgeDlg& page() const { return dlg->edge; }
  std::function<int()> WordOf(int address) const {
    return [this, address] { return sim::hardware::record(id)->at("controller").at("ram").at(address).get<int>(); };
  }

  std::string id;
};

TEST_F(EdgeDesktopTest, DecreaseAndIncreaseButtonsStepEachEdgeByOne) {
  std::vector<ClickStep> steps;
  int start = 10;
  for (const Edge& e : kEdges) {
    steps.push_back({e.name, e.increase, WordOf(e.word), start + 1});
    steps.push_back({e.name, e.decrease, WordOf(e.word), start});
    steps.push_back({e.name, e.decrease, WordOf(e.word), start - 1});
    start += 10;
  }
  ExpectClicksTakeEffect(page(), steps);
}

TEST_F(EdgeDesktopTest, SlidersMoveByMouseAndKeysAndSetTheirEdge) {
  for (const Edge& e : kEdges)
    ExpectSliderWorks(page(), {e.name, e.slider, e.field, 250, WordOf(e.word), [](int p) { return std::to_wstring(p); }});
}

}  // namespace
