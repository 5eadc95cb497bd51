// Message boxes, file dialogs and popup menus are the system's own, answered
// here from inside their modal loops as a user would answer them.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "win32_fixture.h"

namespace {

using namespace win32_test;

// Reads at most 255 characters plus the terminator into a zeroed buffer, so a window with no text,
// or a failed read, gives an empty string.
std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

// Runs `answer` on the first window of class `window_class` this thread
// shows, from a thread timer that fires inside the modal loop.
void WhenShown(const wchar_t* window_class, std::function<void(HWND)> answer) {
  // These are statics because the timer callback is a captureless lambda converted to a TIMERPROC
  // and cannot carry state. Only one answer is pending at a time: each call replaces the class and
  // the answer of the one before.
  static std::wstring wanted;
  static std::function<void(HWND)> pending;
  wanted = window_class;
  pending = std::move(answer);
  // With a null window and id 0 the system picks the timer id, which the callback receives and
  // later kills. A thread timer is dispatched by whichever loop is pumping, so it also fires
  // inside the modal loop of the box or dialog.
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) {
          wchar_t name[32] = {};
          GetClassNameW(hwnd, name, 32);
          // Returning TRUE continues the enumeration. Hidden windows of the class are skipped, so
          // the answer waits until the window is shown.
          if (wanted != name || !IsWindowVisible(hwnd)) return TRUE;
          *reinterpret_cast<HWND*>(out) = hwnd;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Nothing is shown yet, so the timer stays and tries again 10 ms later.
    if (!found) return;
    // The timer is killed before the answer runs, so the answer runs once even if it pumps
    // messages itself.
    KillTimer(nullptr, id);
    pending(found);
  });
}

// BM_CLICK clicks the button as a user would, so the dialog ends through its own command handling.
void Press(HWND dialog, int button) { SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0); }

TEST_F(Win32Test, AMessageBoxShowsTheTextOverItsOwnerAndGivesTheAnswer) {
  const struct {
    unsigned type;
    int press, answer;
  } cases[] = {{MB_YESNO, IDYES, IDYES}, {MB_YESNO, IDNO, IDNO}, {MB_OK, IDOK, IDOK}};
  for (const auto& c : cases) {
    std::wstring caption, text;
    HWND owner = nullptr;
    WhenShown(L"#32770", [&](HWND box) {
      caption = TextOf(box);
      text = TextOf(GetDlgItem(box, 0xFFFF));
      owner = GetWindow(box, GW_OWNER);
      Press(box, c.press);
    });
    EXPECT_EQ(ui::MessageBox(&page, L"Save the settings?", L"Velmora", c.type), c.answer);
    EXPECT_EQ(caption, L"Velmora");
    EXPECT_EQ(text, L"Save the settings?");
    EXPECT_EQ(owner, Native());
  }
}

// As on Windows, the program's own messages go on inside the system's modal
// loop: a call from another thread is carried out while the box is open.
TEST_F(Win32Test, TheProgramsWorkGoesOnWhileAMessageBoxIsOpen) {
  std::atomic<bool> ran_while_open{false};
  std::thread other;
  WhenShown(L"#32770", [&](HWND box) {
    // The thread is started by the answer, from inside the modal loop. ran_while_open becomes true
    // only if the queued call runs while the box is still a window.
    other = std::thread([&ran_while_open, box] {
      ui::RunOnGuiThread([&] { ran_while_open = IsWindow(box); });
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
  });
  EXPECT_EQ(ui::MessageBox(&page, L"Working", L"Velmora", MB_OK), IDOK);
  other.join();
  EXPECT_TRUE(ran_while_open);
}

TEST_F(Win32Test, AnOpenDialogGivesTheChosenFileOrNothingWhenCancelled) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring file = std::wstring(temp) + L"velmora_open_test.bin";
  // One byte is written so that the file exists for the dialog to choose. The temporary stream
  // closes at the end of the statement.
  std::ofstream(std::filesystem::path(file)) << "x";
  ui::FileDialogRequest request;
  // Descriptions and patterns alternate, separated by '|' and ended by '||'. The first description
  // is what the type combo's first entry is expected to show.
  request.filter = L"bin File (*.bin)|*.bin|All Files (*.*)|*.*||";
  request.initial_dir = temp;

  std::wstring first_filter;
  WhenShown(L"#32770", [&](HWND dialog) {
    wchar_t shown[64] = {};
    SendMessageW(GetDlgItem(dialog, cmb1), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(shown));
    first_filter = shown;
    // The full path is typed into the name field, then OK is pressed.
    SetDlgItemTextW(dialog, cmb13, file.c_str());
    Press(dialog, IDOK);
  });
  const auto chosen = ui::FileDialog(&page, request);
  ASSERT_TRUE(chosen.has_value());
  // Compared ordinally, with case ignored because the last argument is TRUE.
  EXPECT_EQ(CompareStringOrdinal(chosen->c_str(), -1, file.c_str(), -1, TRUE), CSTR_EQUAL) << *chosen;
  EXPECT_EQ(first_filter, L"bin File (*.bin)");

  WhenShown(L"#32770", [](HWND dialog) { Press(dialog, IDCANCEL); });
  // Cancelling yields an empty optional rather than an empty path.
  EXPECT_FALSE(ui::FileDialog(&page, request).has_value());
  DeleteFileW(file.c_str());
}

TEST_F(Win32Test, APopupMenuSendsTheChosenItemToItsOwner) {
  std::wstring first_text;
  bool second_checked = false;
  WhenShown(L"#32768", [&](HWND menu_window) {
    // MN_GETHMENU gives the menu handle behind the menu window, so the items can be read.
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menu_window, MN_GETHMENU, 0, 0));
    wchar_t text[32] = {};
    GetMenuStringW(menu, 41, text, 32, MF_BYCOMMAND);
    first_text = text;
    second_checked = GetMenuState(menu, 42, MF_BYCOMMAND) & MF_CHECKED;
    // With no item highlighted, the first Down reaches 41 and the second reaches 42, so Return
    // chooses 42, as the expected result shows.
    PostMessageW(menu_window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu_window, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu_window, WM_KEYDOWN, VK_RETURN, 0);
  });
  const std::vector<ui::MenuItem> items{{41, L"Show", std::nullopt, false}, {42, L"Hide", std::nullopt, true}};
  EXPECT_EQ(ui::TrackPopupMenu(items, page.ClientToScreen({5, 5}), page), 42);
  EXPECT_EQ(first_text, L"Show");
  EXPECT_TRUE(second_checked);
  // The choice also reaches the page as a command, logged with code 0.
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"command 42 0"}));
}

}  // namespace
