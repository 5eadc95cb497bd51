// The multi-monitor page on a simulated machine with a resistive panel, the
// resistive drivers and several displays: the map of displays and touch
// areas, the split chosen through a display's context menu and kept in the
// registry, the layout the drivers receive, and the mapping program.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "AppState.h"
#include "DisplayTable.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/control_models.h"
#include "sim/displays.h"
#include "sim/events.h"
#include "sim/faults.h"
#include "ui/headless.h"

namespace {

using platform::display::Rect;

constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";
constexpr const char* kPanelCtl = "\\\\.\\PanelCtl";
constexpr const char* kResFiltCtl = "\\\\.\\ResFiltCtl";
constexpr const char* kSetArea = "00220090";
constexpr const char* kApplyAreas = "002200B4";

// Two displays side by side: 1920 x 1080 at the origin and 1280 x 1024 to its right.
const std::vector<Rect> kSideBySide = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
// Their areas in the drivers' coordinates (x1, y1, x2, y2), on the primary's scale.
constexpr std::array<int, 4> kWholeFirst{0, 0, 65500, 65474}, kWholeSecond{65535, 0, 43655, 62076};

// One area request: the entry number, then x1, y1, x2, y2.
using Area = std::array<int, 5>;

class MonitorPageTest : public FrameTest {
 protected:
  // Adds the `drivers` list to the simulated machine's profile, so a test can change `drivers`
  // before `Start` and control which driver devices exist.
  nlohmann::json profile() const override {
    auto p = FrameTest::profile();
    p["drivers"] = drivers;
    return p;
  }

  // The program started on these displays, with a resistive panel active.
  void Start(const std::vector<Rect>& layout = kSideBySide) {
    // Tearing down any earlier window lets one test call `Start` once per case; `dlg` is reset
    // before `app`.
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    reinit(profile());
    ResetAppState();
    platform::registry::create_key(kSettingsKey);
    // The stored split values are written before the program starts, so they are what it reads at
    // startup.
    for (const auto& [name, value] : stored) platform::registry::set_dword(kSettingsKey, name, value);
    sim::displays::set_layout(layout);
    plug(resistive_panel::Entry("usb"));
    StartWithDevices();
    ASSERT_EQ(ActiveDevice, 1);
    // The mark is set after startup, so `events`, `Requests` and `Areas` only see what follows; a
    // hidden page sends nothing before this point.
    mark_events();
  }
  // The page shown, as it is whenever its row is listed.
  void ShowPage() {
    page().ShowWindow(true);
    ui::PumpMessages();
  }
  void DisplayChange() {
    dlg->SendMessage(ui::WM_DISPLAYCHANGE);
    ui::PumpMessages();
  }

  MonitorDlg& page() const { return dlg->monitor; }
  std::vector<ui::Button*> Buttons() const {
    std::vector<ui::Button*> out;
    for (int id = IDC_DISPLAY_BUTTON_FIRST; id <= IDC_DISPLAY_BUTTON_LAST; ++id)
      if (auto* b = dynamic_cast<ui::Button*>(page().GetDlgItem(id))) out.push_back(b);
    return out;
  }
  std::vector<std::wstring> Labels() const {
    std::vector<std::wstring> out;
    for (auto* b : Buttons()) out.push_back(b->GetWindowText());
    return out;
  }
  ui::Button& ButtonLabelled(const std::wstring& label) const {
    for (auto* b : Buttons())
      if (b->GetWindowText() == label) return *b;
    // On a miss the failure is recorded and the first button is returned so the test can go on;
    // with no buttons at all, `at(0)` throws.
    ADD_FAILURE() << "no button labelled " << std::string(label.begin(), label.end());
    return *Buttons().at(0);
  }
  // Right-clicks a button and picks `choice` (0: dismisses the menu).
  const ui::headless::ShownMenu& ContextMenu(const std::wstring& label, int choice) {
    // The answer is queued before the right-click, so it is ready when the page opens the menu;
    // with choice 0 nothing is queued.
    if (choice) ui::headless::AnswerMenu(choice);
    ui::Button& b = ButtonLabelled(label);
    ui::headless::RightClick(b, b.ClientToScreen({5, 5}));
    ui::PumpMessages();
    // Returns the most recent menu shown, which is the one this right-click opened.
    return ui::headless::Menus().back();
  }

  // Requests a driver received since the last mark.
  std::vector<sim::Event> Requests(const std::string& device, const std::string& code) const {
    std::vector<sim::Event> out;
    for (const auto& e : events("control"))
      if (e.target == device && e.payload.rfind(code, 0) == 0) out.push_back(e);
    return out;
  }
  std::vector<Area> Areas(const std::string& device) const {
    std::vector<Area> out;
    for (const auto& e : Requests(device, kSetArea)) {
      std::vector<std::uint8_t> in;
      // The input bytes are the hex text between " in " and " out " in the payload.
      const auto from = e.payload.find(" in ") + 4;
      EXPECT_TRUE(sim::parse_hex(e.payload.substr(from, e.payload.find(" out ") - from), in)) << e.payload;
      // Only 17-byte inputs are area requests: one entry byte, then four 32-bit little-endian
      // values. Any other size is skipped.
      if (in.size() != 17) continue;
      Area a{in[0]};
      for (int k = 0; k < 4; ++k)
        a[k + 1] = static_cast<std::int32_t>(in[1 + 4 * k] | in[2 + 4 * k] << 8 | in[3 + 4 * k] << 16 |
                                             static_cast<std::uint32_t>(in[4 + 4 * k]) << 24);
      out.push_back(a);
    }
    return out;
  }
  static Area At(int entry, const std::array<int, 4>& xy) { return {entry, xy[0], xy[1], xy[2], xy[3]}; }

  std::optional<std::uint32_t> Stored(const char* name) const { return platform::registry::get_dword(kSettingsKey, name); }
  void ExpectStoredSplit(std::uint32_t display, std::uint32_t type, std::uint32_t number) const {
    EXPECT_EQ(Stored("SplitDisplay"), display);
    EXPECT_EQ(Stored("SplitType"), type);
    EXPECT_EQ(Stored("SplitNumber"), number);
  }

  nlohmann::json drivers = nlohmann::json::array({"capfilt", "VlmraMou", "ResFilt"});
  std::vector<std::pair<const char*, std::uint32_t>> stored;
};

// Starts on one display, then changes to two while the page stays hidden.
TEST_F(MonitorPageTest, ADisplayChangeWhileHiddenSendsTheLayoutToBothDriversOnce) {
  Start({{0, 0, 1920, 1080}});
  ASSERT_FALSE(page().IsShown());
  EXPECT_TRUE(events("control").empty()) << "a hidden page sends nothing before a display change";
  sim::displays::set_layout(kSideBySide);
  ui::PumpMessages();  // the machine's change notice
  // Both drivers get the same areas; the panel driver numbers the entries from 0 and the filter
  // from 1.
  EXPECT_EQ(Areas(kPanelCtl), (std::vector<Area>{At(0, kWholeFirst), At(1, kWholeSecond)}));
  EXPECT_EQ(Areas(kResFiltCtl), (std::vector<Area>{At(1, kWholeFirst), At(2, kWholeSecond)}));
  EXPECT_EQ(Requests(kResFiltCtl, kApplyAreas).size(), 1u);
  // A single apply request, sent after every area.
  EXPECT_EQ(events("control").back().payload.rfind(kApplyAreas, 0), 0u) << "the filter applies after the last area";
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1", L"2"})) << "the hidden map is rebuilt too";
  EXPECT_FALSE(page().IsShown());
}

TEST_F(MonitorPageTest, TheFirstPaintOfTheShownPageBuildsTheMapInsideTheDisplaysFrame) {
  Start({{0, 0, 1920, 1080}});
  ShowPage();
  ASSERT_EQ(Labels(), std::vector<std::wstring>{L"1"});
  EXPECT_EQ(Areas(kPanelCtl), std::vector<Area>{At(0, kWholeFirst)});
  const ui::Rect group = page().GetDlgItem(IDC_DISPLAYS_GROUP)->RectInParent();
  const ui::Rect one = Buttons()[0]->RectInParent();
  // The single button sits 17 units inside the frame's left and top, and 22 inside its right edge.
  EXPECT_EQ(one.left, group.left + 15 + 2);
  EXPECT_EQ(one.right, group.right - 20 - 2) << "one landscape display fills the width";
  EXPECT_EQ(one.top, group.top + 15 + 2);
  EXPECT_LT(one.bottom, group.bottom);
  EXPECT_TRUE(Buttons()[0]->IsOwnerDrawn());
  EXPECT_EQ(page().GetDlgItem(IDC_DISPLAYS_GROUP)->GetWindowText(), L"Displays");
  mark_events();
  page().Invalidate();
  ui::PumpMessages();
  // Only the first paint builds the map and sends the areas; a forced repaint afterwards sends no
  // control requests.
  EXPECT_TRUE(events("control").empty()) << "later paints neither rebuild nor send";
  for (int hidden : {IDC_CUSTOM_RESOLUTION_GROUP, IDC_CUSTOM_RANGE, IDC_CUSTOM_SETUP, IDC_DRAG_SETTING,
                     IDC_CUSTOM_LEFT_EDIT, IDC_CUSTOM_BOTTOM_STATIC})
    EXPECT_FALSE(page().GetDlgItem(hidden)->IsShown()) << hidden;
}

TEST_F(MonitorPageTest, TheMapKeepsTheDesktopProportionsInsideTheFrame) {
  const struct {
    const char* name;
    std::vector<Rect> layout;
    bool wider_than_tall;
  } cases[] = {
      {"two side by side", kSideBySide, true},
      {"one portrait", {{0, 0, 1080, 1920}}, false},
      {"two stacked", {{0, 0, 1280, 1024}, {0, 1024, 1280, 2048}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.layout);
    ShowPage();
    const ui::Rect group = page().GetDlgItem(IDC_DISPLAYS_GROUP)->RectInParent();
    ui::Rect map = Buttons().at(0)->RectInParent();
    for (auto* b : Buttons()) {
      const ui::Rect r = b->RectInParent();
      // Every button must lie strictly inside the displays frame; `map` grows to the bounding box
      // of all buttons so its shape can be compared with the desktop's.
      EXPECT_TRUE(r.left > group.left && r.right < group.right && r.top > group.top && r.bottom < group.bottom);
      map = {std::min(map.left, r.left), std::min(map.top, r.top), std::max(map.right, r.right),
             std::max(map.bottom, r.bottom)};
    }
    EXPECT_EQ(map.Width() > map.Height(), c.wider_than_tall);
  }
}

TEST_F(MonitorPageTest, SplittingADisplayIntoColumnsAndMakingItWholeAgain) {
  Start();
  ShowPage();
  mark_events();
  const auto& menu = ContextMenu(L"1", ID_SPLIT_2COLUMNS);
  ASSERT_EQ(menu.items.size(), 8u);
  ExpectStoredSplit(1, 1, 2);
  // Entries are numbered in label order: entry 0 is "1-1", entry 1 is display 2 and entry 2 is
  // "1-2".
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1-1", L"2", L"1-2"}));
  EXPECT_EQ(Areas(kPanelCtl), (std::vector<Area>{At(0, {0, 0, 32733, 65474}), At(1, kWholeSecond),
                                                  At(2, {32767, 0, 32733, 65474})}));
  EXPECT_LT(ButtonLabelled(L"1-1").RectInParent().right, ButtonLabelled(L"1-2").RectInParent().left);

  mark_events();
  const auto& part_menu = ContextMenu(L"1-2", ID_SPLIT_NONE);
  // A part's menu has only the "no split" item, and it is unchecked.
  ASSERT_EQ(part_menu.items.size(), 1u);
  EXPECT_EQ(part_menu.items[0].id, ID_SPLIT_NONE);
  EXPECT_FALSE(part_menu.items[0].checked);
  ExpectStoredSplit(3, 0, 0);
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1", L"2"}));
  // Making the part whole again sends both displays as whole areas, and entry 1 is again the
  // second display.
  EXPECT_EQ(Areas(kPanelCtl), (std::vector<Area>{At(0, kWholeFirst), At(1, kWholeSecond)}));
}

TEST_F(MonitorPageTest, EachLayoutSplitsTheDisplayIntoItsParts) {
  const struct {
    int command;
    std::vector<std::wstring> labels;
    std::vector<std::array<int, 4>> areas;  // of entries 1 onwards
  } cases[] = {
      {ID_SPLIT_3ROWS,
       {L"1", L"2-1", L"2-2", L"2-3"},
       {{65535, 0, 43655, 20631}, {65535, 20692, 43655, 20631}, {65535, 41384, 43655, 20692}}},
      {ID_SPLIT_GRID,
       {L"1", L"2-1", L"2-2", L"2-3", L"2-4"},
       {{65535, 0, 21810, 31007}, {87380, 0, 21810, 31007}, {65535, 31068, 21810, 31007},
        {87380, 31068, 21810, 31007}}},
      {ID_SPLIT_4COLUMNS, {L"1", L"2-1", L"2-2", L"2-3", L"2-4"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Start();
    ShowPage();
    mark_events();
    ContextMenu(L"2", c.command);
    EXPECT_EQ(Labels(), c.labels);
    const auto areas = Areas(kPanelCtl);
    ASSERT_EQ(areas.size(), c.labels.size());
    EXPECT_EQ(areas[0], At(0, kWholeFirst));
    for (std::size_t i = 0; i < c.areas.size(); ++i) EXPECT_EQ(areas[i + 1], At(static_cast<int>(i + 1), c.areas[i]));
  }
}

TEST_F(MonitorPageTest, TheMenuOfAWholeDisplayChecksTheStoredSplit) {
  const struct {
    std::uint32_t display, type, number;
    int checked;
  } cases[] = {{2, 2, 3, ID_SPLIT_3ROWS}, {1, 3, 0, ID_SPLIT_GRID}, {0, 0, 0, ID_SPLIT_NONE}, {2, 1, 1, ID_SPLIT_NONE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.checked);
    stored = {{"SplitDisplay", c.display}, {"SplitType", c.type}, {"SplitNumber", c.number}};
    Start();
    ShowPage();
    // The menu is opened on a display that the stored split leaves whole: a stored display of 1
    // splits button "1", so the other button is used. The item that gets checked follows the
    // stored type and number, as in the last case, where type 1 with number 1 checks "no split".
    const std::wstring whole = c.display == 1 ? L"2" : L"1";
    const auto& menu = ContextMenu(whole, 0);
    std::vector<int> ids, bitmaps, checked;
    for (const auto& item : menu.items) {
      ids.push_back(item.id);
      bitmaps.push_back(item.bitmap ? item.bitmap->resource_id : 0);
      if (item.checked) checked.push_back(item.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{6001, 6002, 6003, 6004, 6005, 6006, 6007, 6008}));
    EXPECT_EQ(bitmaps, (std::vector<int>{158, 157, 156, 161, 160, 159, 162, 163}));
    // Exactly one item is checked in each case.
    EXPECT_EQ(checked, std::vector<int>{c.checked});
    EXPECT_EQ(menu.owner, ButtonLabelled(whole).GetHandle());
  }
}

TEST_F(MonitorPageTest, AStoredSplitIsCheckedAgainstTheDisplaysAtStart) {
  const struct {
    const char* name;
    std::uint32_t display, type, number;
    std::vector<std::wstring> labels;
  } cases[] = {
      {"two columns of display 1", 1, 1, 2, {L"1-1", L"2", L"1-2"}},
      {"a display that was unplugged", 3, 1, 2, {L"1", L"2"}},
      {"an unknown layout", 1, 4, 2, {L"1", L"2"}},
      {"more than four parts", 1, 1, 5, {L"1", L"2"}},
      {"no parts", 1, 2, 0, {L"1", L"2"}},
      {"a grid whatever its number", 2, 3, 9, {L"1", L"2-1", L"2-2", L"2-3", L"2-4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stored = {{"SplitDisplay", c.display}, {"SplitType", c.type}, {"SplitNumber", c.number}};
    // Each stored split that does not fit the displays or the known layouts leaves every display
    // whole; a grid ignores the stored number.
    Start();
    // The page stays hidden, so the display change is what makes the program send the areas.
    DisplayChange();
    EXPECT_EQ(Labels(), c.labels);
    // The filter gets one area per button.
    EXPECT_EQ(Areas(kResFiltCtl).size(), c.labels.size());
  }
}

TEST_F(MonitorPageTest, ASplitThatNeedsTenEntriesIsNotApplied) {
  std::vector<Rect> six;
  for (int i = 0; i < 6; ++i) six.push_back({1024 * i, 0, 1024 * (i + 1), 768});
  const struct {
    int command;
    std::size_t entries;
  } cases[] = {{ID_SPLIT_3COLUMNS, 8}, {ID_SPLIT_4COLUMNS, 6}, {ID_SPLIT_GRID, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Start(six);
    ShowPage();
    mark_events();
    ContextMenu(L"1", c.command);
    EXPECT_EQ(Buttons().size(), c.entries);
    EXPECT_EQ(Areas(kPanelCtl).size(), c.entries);
    EXPECT_EQ(Stored("SplitDisplay"), 1u) << "the choice is stored all the same";
  }
}

TEST_F(MonitorPageTest, ATenthMonitorIsLeftOutOfTheTable) {
  std::vector<Rect> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({800 * i, 0, 800 * (i + 1), 600});
  Start(ten);
  DisplayChange();
  // Of ten displays, only the first nine get a button and an area.
  EXPECT_EQ(Buttons().size(), 9u);
  EXPECT_EQ(Labels().back(), L"9");
  EXPECT_EQ(Areas(kPanelCtl).size(), 9u);
}

TEST_F(MonitorPageTest, WithOnlyTheFilterDriverItGetsOneBasedEntriesAndTheApply) {
  drivers = nlohmann::json::array({"capfilt", "ResFilt"});
  Start();
  DisplayChange();
  // Without the panel driver, nothing at all is sent to it.
  EXPECT_TRUE(Requests(kPanelCtl, "").empty());
  EXPECT_EQ(Areas(kResFiltCtl), (std::vector<Area>{At(1, kWholeFirst), At(2, kWholeSecond)}));
  EXPECT_EQ(Requests(kResFiltCtl, kApplyAreas).size(), 1u);
}

TEST_F(MonitorPageTest, TheFirstRefusedAreaEndsTheSending) {
  Start({{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}, {2560, 0, 3840, 1024}});
  // From here on, the panel driver refuses area requests.
  sim::control::set_model_state(kPanelCtl, {{"refuse", 1}});
  DisplayChange();
  const auto panel = Areas(kPanelCtl), filter = Areas(kResFiltCtl);
  ASSERT_EQ(panel.size(), 2u);
  EXPECT_EQ(panel[1][0], 1);
  // The sending alternates between the drivers: panel entry 0, filter entry 1, then panel entry 1
  // is refused. The filter's entry 2 and the apply are never sent, but the map still shows all
  // three displays.
  ASSERT_EQ(filter.size(), 1u) << "the entries after the refused one are not sent";
  EXPECT_EQ(filter[0][0], 1);
  EXPECT_TRUE(Requests(kResFiltCtl, kApplyAreas).empty());
  EXPECT_EQ(Labels().size(), 3u);
}

TEST_F(MonitorPageTest, WithoutADisplayAtTheOriginNothingIsSent) {
  // Neither display starts at (0, 0): the first ends at x 0, and the second starts at x 1.
  Start({{-1280, 0, 0, 1024}, {1, 0, 1921, 1080}});
  DisplayChange();
  EXPECT_EQ(Buttons().size(), 2u) << "the map is still drawn";
  EXPECT_TRUE(events("control").empty());
}

TEST_F(MonitorPageTest, ASplitThatCannotBeStoredWaitsForTheNextDisplayChange) {
  Start();
  ShowPage();
  // From here on, the settings key cannot be written, so choosing a split fails to store it.
  sim::faults::set_key_denied(kSettingsKey, true);
  mark_events();
  ContextMenu(L"1", ID_SPLIT_2ROWS);
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1", L"2"}));
  EXPECT_TRUE(events("control").empty());
  DisplayChange();
  // The unstored choice shows up at the next display change, yet the registry still has no split
  // type afterwards.
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1-1", L"2", L"1-2"}));
  sim::faults::set_key_denied(kSettingsKey, false);
  EXPECT_EQ(Stored("SplitType"), std::nullopt);
}

TEST_F(MonitorPageTest, ClickingADisplayRunsTheMappingProgramForIt) {
  Start({{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}, {2560, 0, 3840, 1024}});
  ShowPage();
  // Both flags are cleared before the click, so the values checked afterwards come from this
  // click.
  ToolRunning = 0;
  ReenumRequest = 0;
  ASSERT_TRUE(Buttons().at(2)->UserClick());
  ui::PumpMessages();
  std::vector<std::string> started;
  for (const auto& e : events("process")) started.push_back(e.payload);
  // The third button starts the mapping program with "-3" in the same group.
  EXPECT_EQ(started, std::vector<std::string>{"shown same-group resscreenmap.exe  -3"});
  EXPECT_EQ(ToolRunning, 0);
  // Once the program has run to the end, `ToolRunning` is back to 0 and one re-enumeration is
  // requested, while the window and the page stay shown.
  EXPECT_EQ(ReenumRequest, 1);
  EXPECT_TRUE(dlg->IsShown());
  EXPECT_TRUE(page().IsShown());
}

TEST_F(MonitorPageTest, ADisplayButtonDrawsItsLabelWhiteOnNavy) {
  Start();
  ShowPage();
  ui::Button& b = ButtonLabelled(L"2");
  b.Invalidate();
  ui::PumpMessages();
  using Kind = ui::headless::DrawOp::Kind;
  const auto& drawn = ui::headless::Drawing(b);
  const ui::Rect r = b.GetClientRect();
  // What the button draws itself, after the background is erased.
  const std::vector<ui::headless::DrawOp> ops(
      std::find_if(drawn.begin(), drawn.end(), [](const auto& op) { return op.color == ui::Rgb(0, 0, 255); }),
      drawn.end());
  // The operations before the first blue fill are the background erase and are left out.
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, Kind::FillRect);
  EXPECT_EQ(ops[0].rect, r);
  EXPECT_EQ(ops[0].color, ui::Rgb(0, 0, 255));
  EXPECT_EQ(ops[1].rect, r.Deflate(5, 5));
  EXPECT_EQ(ops[1].color, ui::Rgb(0, 0, 128));
  int lines = 0;
  for (const auto& op : ops) lines += op.kind == Kind::Line && op.pen == ui::Pen{ui::Rgb(255, 255, 255), 1};
  // Eight one-pixel white lines, four for each of the two outlines.
  EXPECT_EQ(lines, 8) << "two white outlines";
  const auto& text = ops.back();
  EXPECT_EQ(text.kind, Kind::TextOut);
  EXPECT_EQ(text.text, L"2");
  // The label starts half of (width minus 14) from the left and 5 above the vertical middle.
  EXPECT_EQ(text.from, (ui::Point{(r.Width() - 14) / 2, r.Height() / 2 - 5}));
  EXPECT_EQ(text.color, ui::Rgb(255, 255, 255));
  EXPECT_TRUE(text.transparent);
  EXPECT_EQ(text.font, (ui::Font{L"Arial", 14, 10, 400}));
}

}  // namespace
