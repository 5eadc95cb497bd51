// Every shipped dialog template loads and is laid out cleanly: controls on the
// dialog, no two visible controls on top of each other unless a group box
// frames the other, one id per control.
#include <set>

#include "shipped_resources.h"

namespace {

struct Box {
  int left, top, right, bottom;
  bool Contains(const Box& o) const {
    return left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom;
  }
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// A combo box's height in a template includes its drop-down list; on the
// dialog it occupies one edit line.
constexpr int kClosedComboHeight = 14;

Box Area(const ui::ControlTemplate& c) {
  const int height = c.kind == ui::ControlKind::ComboBox ? kClosedComboHeight : c.cy;
  return {c.x, c.y, c.x + c.cx, c.y + height};
}

bool Visible(const ui::ControlTemplate& c) { return (c.style & ui::style::WS_VISIBLE) != 0; }

std::string Describe(const ui::DialogTemplate& d, const ui::ControlTemplate& c) {
  return d.name + " control " + std::to_string(c.id) + " (line " + std::to_string(c.line) + ")";
}

using DialogTemplates = ShippedResources;

TEST_F(DialogTemplates, AllLoadWithoutErrors) {
  for (const auto& e : ui::resources::Errors()) ADD_FAILURE() << e.Text();
  EXPECT_FALSE(ui::resources::DialogIds().empty());
}

TEST_F(DialogTemplates, ControlsLieOnTheirDialog) {
  for (int id : ui::resources::DialogIds()) {
    const auto& d = *ui::resources::Dialog(id);
    const Box page{0, 0, d.cx, d.cy};
    for (const auto& c : d.controls) EXPECT_TRUE(page.Contains(Area(c))) << Describe(d, c);
  }
}

TEST_F(DialogTemplates, VisibleControlsOverlapOnlyInsideTheirGroupBox) {
  for (int id : ui::resources::DialogIds()) {
    const auto& d = *ui::resources::Dialog(id);
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
      for (std::size_t j = i + 1; j < d.controls.size(); ++j) {
        const auto &a = d.controls[i], &b = d.controls[j];
        if (!Visible(a) || !Visible(b) || !Area(a).Overlaps(Area(b))) continue;
        const bool framed = (a.kind == ui::ControlKind::GroupBox && Area(a).Contains(Area(b))) ||
                            (b.kind == ui::ControlKind::GroupBox && Area(b).Contains(Area(a)));
        EXPECT_TRUE(framed) << Describe(d, a) << " overlaps " << Describe(d, b);
      }
    }
  }
}

TEST_F(DialogTemplates, ControlIdsAreUniqueWithinADialog) {
  for (int id : ui::resources::DialogIds()) {
    const auto& d = *ui::resources::Dialog(id);
    std::set<int> seen;
    for (const auto& c : d.controls) EXPECT_TRUE(seen.insert(c.id).second) << Describe(d, c);
  }
}

}  // namespace
