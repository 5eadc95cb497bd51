/*
 * Tests the standard controls in a headless backend by acting as a user would and checking what
 * the dialog hears. Page loads the IDD_ALL_CONTROLS template and logs each command, notification
 * and key as a string. The Controls fixture creates and shows Page, pumps messages and clears the
 * log before each test. Each test drives controls through User* calls or setters, pumps messages,
 * and compares the log drained by Take. Drawing checks read back the recorded operations from
 * headless::Drawing.
 */
#include "fixture.h"
#include "ui/dialog.h"

namespace {

using namespace ui;
using namespace ui_test;
using headless::DrawOp;

// Records what the dialog is told, the way a page sees it.
class Page : public Dialog {
 public:
  Page() : Dialog(IDD_ALL_CONTROLS) {}
  std::vector<std::string> log;
  // When set, OnKeyDown consumes F5 so it goes no further.
  bool swallow_f5 = false;

 protected:
  void OnCommand(int id, int code) override {
    log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    Dialog::OnCommand(id, code);
  }
  LResult OnNotify(int id, const struct Notify& n) override {
    std::string entry = "notify " + std::to_string(id) + " " + std::to_string(n.code);
    // The slider's position is read when the notification arrives, showing what a page would see
    // mid-drag.
    if (id == IDC_SLIDER) entry += " pos " + std::to_string(Item<Slider>(IDC_SLIDER).GetPos());
    if (n.code == NM_CLICK) entry += " row " + std::to_string(n.row);
    log.push_back(entry);
    return 0;
  }
  bool OnKeyDown(int vk) override {
    log.push_back("key " + std::to_string(vk));
    return swallow_f5 && vk == VK_F5;
  }
};

class Controls : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(page.Create(nullptr)) << page.LastError();
    page.ShowWindow(true);
    PumpMessages();
    // Starts each test with an empty log so creation and first-show messages do not count.
    page.log.clear();
  }
  // Returns the log and leaves it empty, so each expectation sees only the entries since the last
  // Take.
  std::vector<std::string> Take() { return std::exchange(page.log, {}); }
  Page page;
};

TEST_F(Controls, SliderNotifiesWhileDraggedAndOnRelease) {
  auto& slider = page.Item<Slider>(IDC_SLIDER);
  slider.SetRange(0, 15);
  slider.SetPos(3);
  PumpMessages();
  // A programmatic SetPos notifies once with code -12 and position 3.
  EXPECT_EQ(Take(), (std::vector<std::string>{"notify 511 -12 pos 3"}));

  slider.UserDrag(7);
  // The drag to 40 is clamped to the range maximum 15. Release sends the separate code -16.
  slider.UserDrag(40);  // beyond the range: the thumb stops at the end
  slider.UserRelease();
  EXPECT_EQ(Take(), (std::vector<std::string>{"notify 511 -12 pos 7", "notify 511 -12 pos 15", "notify 511 -16 pos 15"}));

  slider.EnableWindow(false);
  // A disabled slider refuses the drag and keeps position 15.
  EXPECT_FALSE(slider.UserDrag(2));
  EXPECT_EQ(slider.GetPos(), 15);
}

TEST_F(Controls, ButtonsCheckAndNotify) {
  auto& check = page.Item<Button>(IDC_CHECK);
  auto& a = page.Item<Button>(IDC_RADIO_A);
  auto& b = page.Item<Button>(IDC_RADIO_B);
  EXPECT_EQ(page.Item<Button>(IDC_GROUP).Kind(), ControlKind::GroupBox);
  check.UserClick();
  a.UserClick();
  b.UserClick();
  EXPECT_EQ(check.GetCheck(), 1);
  // Clicking B clears A, so only one of the radio pair stays checked.
  EXPECT_EQ(a.GetCheck(), 0);
  EXPECT_EQ(b.GetCheck(), 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 505 0", "command 506 0", "command 507 0"}));

  b.ShowWindow(false);
  // Hidden or disabled buttons refuse clicks and log nothing.
  EXPECT_FALSE(b.UserClick());
  page.Item<Button>(IDC_PUSH).EnableWindow(false);
  EXPECT_FALSE(page.Item<Button>(IDC_PUSH).UserClick());
  EXPECT_TRUE(Take().empty());
}

TEST_F(Controls, ComboAndEditReportUserChangesOnly) {
  auto& combo = page.Item<ComboBox>(IDC_COMBO);
  combo.AddString(L"Lowest--100");
  combo.AddString(L"200");
  combo.SetCurSel(1);
  // Index 5 is past the two items, so -1 comes back. Neither SetCurSel call notifies; only
  // UserSelect logs, with code 1.
  EXPECT_EQ(combo.SetCurSel(5), -1);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(combo.UserSelect(0));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 512 1"}));

  auto& edit = page.Item<Edit>(IDC_EDIT);
  EXPECT_TRUE(page.Item<Edit>(IDC_PASSWORD).IsPassword());
  EXPECT_TRUE(edit.UserType(L"12"));
  edit.SetReadOnly(true);
  // Read-only text refuses typing and keeps "12".
  EXPECT_FALSE(edit.UserType(L"34"));
  EXPECT_EQ(edit.GetWindowText(), L"12");
}

// Marks cells of column 1 whose text differs from column 2, as a page's list would.
class ColoredList : public ListView {
 protected:
  void OnCustomDrawCell(CellDraw& cell) override {
    // In row 1, column 1 holds "5" and column 2 holds "4", so that cell turns red; rows 0 and 2
    // match and stay black.
    bool changed = GetItemText(cell.row, 1) != GetItemText(cell.row, 2);
    cell.text = cell.column == 1 && changed ? Rgb(255, 0, 0) : Rgb(0, 0, 0);
    cell.background = Rgb(255, 255, 255);
  }
};

TEST_F(Controls, ListViewAsksCustomDrawForEveryCell) {
  ColoredList list;
  // After subclassing, Item finds the subclass object itself.
  ASSERT_TRUE(page.SubclassDlgItem(IDC_LIST, list));
  EXPECT_EQ(&page.Item<ListView>(IDC_LIST), &list);
  for (const wchar_t* h : {L"Address", L"Value", L"Old"}) list.InsertColumn(list.GetColumnCount(), h, 50);
  for (int r = 0; r < 3; ++r) {
    list.InsertItem(r, std::to_wstring(r));
    list.SetItemText(r, 1, L"5");
    list.SetItemText(r, 2, r == 1 ? L"4" : L"5");
  }
  PumpMessages();
  EXPECT_EQ(list.CellColors(1, 1).text, Rgb(255, 0, 0));
  EXPECT_EQ(list.CellColors(0, 1).text, Rgb(0, 0, 0));
  EXPECT_EQ(list.CellColors(1, 2).text, Rgb(0, 0, 0));
  EXPECT_EQ(list.CellColors(2, 0).background, Rgb(255, 255, 255));
}

TEST_F(Controls, ListClickSelectsTheRowHitAndNotifies) {
  auto& list = page.Item<ListView>(IDC_LIST);
  list.SetExtendedStyle(style::LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, L"", 60);
  list.InsertItem(0, L"INFORMATION ITEM");
  list.InsertItem(1, L"MOUSE ITEM");
  Take();
  Rect row1 = list.GetItemRect(1);
  // With full-row select, a point 100 units right of the row's left edge still hits row 1. The
  // list then sends code -101 and then code -2 with the row.
  list.UserClick({row1.left + 100, row1.top + 1});
  EXPECT_EQ(list.GetItemState(1, ListView::kSelected), ListView::kSelected);
  EXPECT_EQ(list.GetSelectionMark(), 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"notify 513 -101", "notify 513 -2 row 1"}));
  // A point 200 below the last row hits nothing, so row -1 is reported.
  list.UserClick({row1.left + 1, row1.bottom + 200});
  EXPECT_EQ(Take(), (std::vector<std::string>{"notify 513 -2 row -1"}));
  // Single selection: selecting row 0 clears row 1.
  list.SetItemState(0, ListView::kSelected, ListView::kSelected);
  EXPECT_EQ(list.GetItemState(1, ListView::kSelected), 0u);
}

// Draws like a device button: soft edge, shifted text when selected, focus.
class ToggleButton : public Button {
 public:
  int selected = 0;

 protected:
  // Marks the button pressed on mouse down so the next paint draws it sunken.
  void OnLButtonDown(Point) override {
    selected = 1;
    Invalidate(true);
  }
  void DrawItem(Canvas& canvas, const DrawItemState& state) override {
    canvas.SetBkTransparent(true);
    canvas.SetTextColor(state.disabled ? kGrayText : kButtonText);
    canvas.DrawEdge(state.rect, selected ? Edge::Sunken : Edge::Raised);
    // The button is 95 by 30, so deflating by 4 gives {4, 4, 91, 26} and pressing shifts it to {5,
    // 5, 92, 27}.
    Rect text = state.rect.Deflate(4, 4);
    if (selected) text = text.Offset(1, 1);
    canvas.DrawText(text, GetWindowText(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state.focus) canvas.DrawFocusRect(text);
  }
};

TEST_F(Controls, OwnerDrawnButtonDrawsThroughTheCanvas) {
  ToggleButton button;
  ASSERT_TRUE(button.Create(&page, 3201, L"PCTTOUCH0", style::WS_CHILD | style::WS_VISIBLE | style::BS_OWNERDRAW,
                            {5, 10, 100, 40}));
  PumpMessages();
  auto ops = headless::Drawing(button);
  ASSERT_EQ(ops.size(), 3u);  // erase, edge, text
  EXPECT_EQ(ops[1].kind, DrawOp::Kind::Edge);
  EXPECT_EQ(ops[1].edge, Edge::Raised);
  EXPECT_EQ(ops[2].text, L"PCTTOUCH0");
  EXPECT_EQ(ops[2].rect, (Rect{4, 4, 91, 26}));

  button.UserClick();
  PumpMessages();
  ops = headless::Drawing(button);
  // The extra fourth operation is the focus rectangle, which appears once the click gives the
  // button focus.
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[1].edge, Edge::Sunken);
  EXPECT_EQ(ops[2].rect, (Rect{5, 5, 92, 27}));
  EXPECT_TRUE(ops[2].transparent);
  EXPECT_EQ(ops[3].kind, DrawOp::Kind::FocusRect);
  EXPECT_EQ(Take(), (std::vector<std::string>{"command 3201 0"}));
}

TEST_F(Controls, PictureShowsItsBitmapResource) {
  auto& picture = page.Item<Static>(IDC_PICTURE);
  ASSERT_TRUE(picture.GetBitmap());
  EXPECT_EQ(picture.GetBitmap()->width, 24);
  EXPECT_EQ(picture.GetBitmap()->pixels[0], 0xFFFFFFFFu);       // frame
  // With width 24, index 25 is row 1, column 1, just inside the one-pixel frame.
  EXPECT_EQ(picture.GetBitmap()->pixels[24 + 1], 0xFF000080u);  // navy inside
  auto ops = headless::Drawing(picture);
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.back().bitmap_id, IDB_SAMPLE);
}

TEST_F(Controls, KeysAreSeenBeforeTranslation) {
  page.swallow_f5 = true;
  PressKey(page.Item<Edit>(IDC_EDIT), VK_F5);
  // F5 is swallowed, so only the key entry (116) is logged and no command follows.
  EXPECT_EQ(Take(), (std::vector<std::string>{"key 116"}));
  // Enter goes on to the dialog as IDOK after the page has seen it.
  PressKey(page.Item<Edit>(IDC_EDIT), VK_RETURN);
  // Enter (13) is not swallowed, so the dialog turns it into command 1 with code 0.
  EXPECT_EQ(Take(), (std::vector<std::string>{"key 13", "command 1 0"}));
  EXPECT_FALSE(page.IsShown());  // a modeless dialog's OK hides it
}

}  // namespace
