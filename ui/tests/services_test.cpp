/*
 * Checks the headless backend's scripted services. Message boxes, file dialogs and popup menus
 * take answers queued by the test and log each request for inspection. A modal dialog runs its
 * loop while an idle callback acts inside it. The wait cursor is a nesting count shared between
 * threads.
 */
#include "fixture.h"
#include "ui/dialog.h"

namespace {

using namespace ui;
using namespace ui_test;

using Services = HeadlessTest;

TEST_F(Services, MessageBoxesAreAnsweredFromTheScript) {
  SetAppName(L"Velmora");
  Dialog page(IDD_ALL_CONTROLS);
  ASSERT_TRUE(page.Create(nullptr));
  // Only one answer is queued, and the first box takes it. With nothing left, the OK box gives
  // IDOK and the unanswered Yes/No box gives IDNO.
  headless::AnswerMessageBox(IDYES);
  EXPECT_EQ(page.MessageBox(L"Warning: You should use mouse to enable.\nYes to disable, No to cancel.", MB_YESNO),
            IDYES);
  EXPECT_EQ(page.MessageBox(L"No touch panel exists."), IDOK);
  EXPECT_EQ(page.MessageBox(L"unanswered", MB_YESNO), IDNO);
  const auto& boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // The caption comes from SetAppName, not from the call.
  EXPECT_EQ(boxes[0].caption, L"Velmora");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_YESNO));
  EXPECT_EQ(boxes[1].text, L"No touch panel exists.");
}

TEST_F(Services, FileDialogsAreAnsweredFromTheScript) {
  FileDialogRequest save{false, L"bin File (*.bin)|*.bin||", L".\\", L"", L"", true, true};
  // Two answers are queued, a path and then a cancel. The third call has no answer and also gives
  // nullopt. All three calls are logged.
  headless::AnswerFileDialog(L"/tmp/report");
  headless::AnswerFileDialog(std::nullopt);
  EXPECT_EQ(FileDialog(nullptr, save), L"/tmp/report");
  EXPECT_EQ(FileDialog(nullptr, save), std::nullopt);
  EXPECT_EQ(FileDialog(nullptr, save), std::nullopt);
  ASSERT_EQ(headless::FileDialogs().size(), 3u);
  EXPECT_FALSE(headless::FileDialogs()[0].open);
  // The filter splits into display and pattern pairs at '|', and the doubled '|' ends it.
  EXPECT_EQ(ParseFilter(save.filter), (std::vector<std::pair<std::wstring, std::wstring>>{{L"bin File (*.bin)", L"*.bin"}}));
}

TEST_F(Services, MenuChoiceGoesToTheOwnerAsACommand) {
  class DisplayButton : public Button {
   public:
    int chosen = 0;

   protected:
    void OnCommand(int id, int) override { chosen = id; }
    void OnContextMenu(Point screen) override {
      // The menu is owned by the button, so a chosen item arrives at its OnCommand as the item id.
      TrackPopupMenu({{6001, L"", LoadBitmapResource(IDB_SAMPLE), false}, {6008, L"", std::nullopt, true}}, screen, *this);
    }
  };
  Dialog page(IDD_ALL_CONTROLS);
  ASSERT_TRUE(page.Create(nullptr));
  DisplayButton button;
  button.Create(&page, 3601, L"1", style::WS_CHILD | style::WS_VISIBLE | style::BS_OWNERDRAW, {0, 0, 50, 30});
  // The queued answer serves the next menu. The second right click has none and is dismissed, so
  // chosen keeps 6001.
  headless::AnswerMenu(6001);
  headless::RightClick(button, {300, 200});
  EXPECT_EQ(button.chosen, 6001);
  ASSERT_EQ(headless::Menus().size(), 1u);
  EXPECT_EQ(headless::Menus()[0].point, (Point{300, 200}));
  // The second item was given true in its last field, and the log shows it checked.
  EXPECT_TRUE(headless::Menus()[0].items[1].checked);
  EXPECT_EQ(headless::Menus()[0].items[0].bitmap->resource_id, IDB_SAMPLE);
  headless::RightClick(button, {0, 0});  // dismissed
  EXPECT_EQ(button.chosen, 6001);
}

TEST_F(Services, ModalDialogRunsUntilEnded) {
  Dialog owner(IDD_ALL_CONTROLS);
  ASSERT_TRUE(owner.Create(nullptr));
  owner.ShowWindow(true);
  Dialog modal(IDD_ALL_CONTROLS);
  bool owner_was_disabled = false;
  // Runs inside DoModal's loop. It records whether the owner is disabled there and then clicks OK,
  // which ends the loop.
  headless::WhenIdle([&] {
    owner_was_disabled = !owner.IsWindowEnabled();
    modal.Item<Button>(IDOK).UserClick();
    return true;
  });
  EXPECT_EQ(modal.DoModal(&owner), IDOK);
  EXPECT_TRUE(owner_was_disabled);
  // Once DoModal returns, the owner is enabled again and the modal window no longer exists.
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_FALSE(modal.IsWindow());
}

TEST_F(Services, WaitCursorIsCountedAcrossThreads) {
  // Two begins and one end leave a count of 1. An end from another thread brings it to 0. An extra
  // end stays at 0, so a single begin shows the cursor again.
  BeginWaitCursor();
  BeginWaitCursor();
  EndWaitCursor();
  EXPECT_TRUE(WaitCursorShown());
  std::thread monitor([] { EndWaitCursor(); });
  monitor.join();
  EXPECT_FALSE(WaitCursorShown());
  EndWaitCursor();  // an extra end does not go below zero
  BeginWaitCursor();
  EXPECT_TRUE(WaitCursorShown());
  EndWaitCursor();
}

}  // namespace
