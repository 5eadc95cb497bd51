// The message loop on native messages: waking from other threads, timers on
// the platform clock, and what Windows itself sends to top-level windows.
#include <thread>

#include "win32_fixture.h"

namespace {

using namespace win32_test;

TEST_F(Win32Test, ACallFromAnotherThreadWakesTheWaitingLoop) {
  bool done = false;
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ui::RunOnGuiThread([&] { done = true; });
  });
  ui::RunUntil([&] { return done; });  // no timer: the loop waits for the call alone
  other.join();
  EXPECT_TRUE(done);
}

// On the virtual clock the wait takes no time; on the real one the loop sleeps in the system's wait.
TEST_F(Win32Test, TimersRunOnThePlatformClock) {
  for (const auto& [virtual_clock, period] : {std::pair{true, 1500u}, std::pair{false, 40u}}) {
    SCOPED_TRACE(virtual_clock);
    platform::os::set_virtual_clock(virtual_clock);
    const std::uint64_t start = platform::os::now_ms();
    page.SetTimer(7, period);
    ui::RunUntil([&] { return !page.log.empty(); });
    page.KillTimer(7);
    EXPECT_EQ(page.Take(), (std::vector<std::string>{"timer 7"}));
    EXPECT_GE(platform::os::now_ms() - start, period);
  }
  platform::os::set_virtual_clock(true);
}

// Another thread changes windows while the GUI thread runs its loop: every
// change is carried out on the GUI thread, and the native windows end as the
// last change left them.
TEST_F(Win32Test, ChangesFromAnotherThreadReachTheNativeWindows) {
  ui::Window& text = *page.GetDlgItem(IDC_TEXT);
  ui::Window& push = *page.GetDlgItem(IDC_PUSH);
  bool done = false;
  std::thread worker([&] {
    for (int i = 0; i <= 200; ++i) {
      text.SetWindowText(L"step " + std::to_wstring(i));
      push.EnableWindow(i % 2 == 0);
      text.MoveWindow({7, 7 + i % 5, 120, 20 + i % 5});
      page.Invalidate(false);
    }
    ui::RunOnGuiThread([&] { done = true; });
  });
  ui::RunUntil([&] { return done; });
  worker.join();
  Settle();
  wchar_t shown[32] = {};
  GetWindowTextW(Native(IDC_TEXT), shown, 32);
  EXPECT_STREQ(shown, L"step 200");
  EXPECT_TRUE(IsWindowEnabled(Native(IDC_PUSH)));
  RECT r{};
  GetWindowRect(Native(IDC_TEXT), &r);
  EXPECT_EQ(r.bottom - r.top, 20 - 7);
}

TEST_F(Win32Test, DeviceAndDisplayChangesFromWindowsReachTheTopLevelWindow) {
  PostMessageW(Native(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
  SendMessageW(Native(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  Settle();
  EXPECT_EQ(page.device_changes, 1);
  EXPECT_EQ(page.display_changes, 1);
}

TEST_F(Win32Test, ClosingTheWindowAsksThePage) {
  PostMessageW(Native(), WM_CLOSE, 0, 0);
  Settle();
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"cancel"}));
  EXPECT_TRUE(IsWindow(Native())) << "the page decides; it did not destroy itself";
}

// Ends itself from a timer, noting whether its owner was disabled meanwhile.
class ClosingDialog : public Page {
 public:
  bool owner_was_disabled = false;

 protected:
  bool OnInitDialog() override {
    SetTimer(1, 100);
    return Page::OnInitDialog();
  }
  void OnTimer(int) override {
    owner_was_disabled = !::IsWindowEnabled(ui::win32::HandleOf(*GetParent()));
    EndDialog(IDOK);
  }
};

TEST_F(Win32Test, AModalDialogDisablesItsOwnerWhichIsActiveAgainWhenItCloses) {
  ClosingDialog modal;
  EXPECT_EQ(modal.DoModal(&page), IDOK);
  Settle();
  EXPECT_TRUE(modal.owner_was_disabled);
  EXPECT_TRUE(IsWindowEnabled(Native()));
  EXPECT_EQ(GetActiveWindow(), Native());
}

TEST_F(Win32Test, TheWaitCursorShowsWhileWorkIsUnderWay) {
  ui::BeginWaitCursor();
  Settle();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  ui::EndWaitCursor();
  Settle();
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace
