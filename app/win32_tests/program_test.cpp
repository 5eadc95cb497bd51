// Velmora.exe as a user starts it on Windows (under Wine: its desktop on a
// virtual X display): the main window through the system's own eyes, its
// picture, and a clean end when Windows asks it to close. The machine has no
// touch controllers.
#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os.h"
#include "program_windows.h"

namespace {

using namespace program_windows;

class VelmoraProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UnderWineWithoutDisplay()) GTEST_SKIP() << "no X display for Wine's desktop (scripts/test-windows.sh starts one)";
  }
};

TEST_F(VelmoraProgram, ShowsItsMainWindowWithItsCaptionsAndEndsCleanlyOnClose) {
  Program program;
  ASSERT_TRUE(program.started());
  const HWND main = WaitForWindow(program.id(), L"Velmora Touch Utility");
  ASSERT_TRUE(main) << "no main window with the English title";

  const auto children = VisibleChildren(main);
  std::vector<std::wstring> texts, beside_the_pages;
  for (const auto& child : children) {
    // A label's value may follow it once the page has read it; the caption is what counts.
    texts.push_back(child.text.substr(0, child.text.find_last_not_of(L' ') + 1));
    if (GetParent(child.handle) == main) beside_the_pages.push_back(child.class_name);
  }
  // Without a controller there are no device buttons: the function list, the
  // language choice and the information page are all there is.
  EXPECT_EQ(beside_the_pages.size(), 3u);
  EXPECT_THAT(beside_the_pages, testing::IsSupersetOf({std::wstring(WC_LISTVIEWW), std::wstring(WC_COMBOBOXW)}));
  EXPECT_THAT(texts, testing::IsSupersetOf({L"English", L"Information", L"Utility Version: " VELMORA_TEST_VERSION,
                                            L"Interface:", L"Sensor Type:", L"Display Rotation:", L"Drawing test",
                                            L"9 points calibration"}));
  const auto list = std::find_if(children.begin(), children.end(),
                                 [](const Child& c) { return c.class_name == WC_LISTVIEWW; });
  ASSERT_NE(list, children.end());
  EXPECT_EQ(ListRows(list->handle, program.id()),
            (std::vector<std::wstring>{L"Information", L"Mouse", L"Sound", L"Advanced"}));

  ASSERT_TRUE(PostMessageW(main, WM_CLOSE, 0, 0));
  EXPECT_EQ(program.Wait(), 0u);
}

// The focused window of the program's GUI thread once it has one; nullptr after the wait.
HWND FocusOf(HWND main, HWND other_than = nullptr) {
  const DWORD thread = GetWindowThreadProcessId(main, nullptr);
  for (DWORD waited = 0; waited < kPatienceMs; waited += kPollMs) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus && info.hwndFocus != other_than) return info.hwndFocus;
    platform::os::sleep_ms(kPollMs);
  }
  return nullptr;
}

TEST_F(VelmoraProgram, TheFirstFocusIsTheFunctionListTabMovesOnAndEnterOrEscEndsIt) {
  for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Esc");
    Program program;
    ASSERT_TRUE(program.started());
    const HWND main = WaitForWindow(program.id(), L"Velmora Touch Utility");
    ASSERT_TRUE(main);
    const HWND list = FocusOf(main);
    ASSERT_TRUE(list) << "nothing has the focus";
    EXPECT_EQ(ClassOf(list), WC_LISTVIEWW) << "the first tab stop has the first focus";
    PostMessageW(list, WM_KEYDOWN, VK_TAB, 1);
    const HWND next = FocusOf(main, list);
    ASSERT_TRUE(next);
    EXPECT_EQ(ClassOf(next), WC_COMBOBOXW);
    // The function list takes no Enter or Esc of its own: they are the dialog's IDOK and IDCANCEL.
    PostMessageW(list, WM_KEYDOWN, key, 1);
    EXPECT_EQ(program.Wait(), 0u);
  }
}

TEST_F(VelmoraProgram, SavesAPictureOfItsMainWindowAndSaysWhatItFound) {
  const auto folder = BuildFolder() / L"screenshots";
  std::filesystem::create_directories(folder);
  const auto picture = folder / L"velmora-main.png";
  const std::filesystem::path output = L"velmora-screenshot-output.txt";
  std::filesystem::remove(picture);
  SetEnvironmentVariableW(L"VELMORA_SCREENSHOT", picture.c_str());
  Program program(output);
  SetEnvironmentVariableW(L"VELMORA_SCREENSHOT", nullptr);
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(), 0u);

  std::ifstream said(output);
  std::string text((std::istreambuf_iterator<char>(said)), {});
  EXPECT_NE(text.find("main window saved to"), std::string::npos) << text;
  EXPECT_NE(text.find("0 touch controller(s) attached"), std::string::npos) << text;

  // A PNG whose size is the window's: signature, then the header chunk's width and height.
  std::ifstream png(picture, std::ios::binary);
  std::array<unsigned char, 24> head{};
  png.read(reinterpret_cast<char*>(head.data()), head.size());
  ASSERT_TRUE(png) << "no picture at " << picture.string();
  constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(kSignature.begin(), kSignature.end(), head.begin()));
  const auto big_endian = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  EXPECT_GT(big_endian(16), 400) << "width";
  EXPECT_GT(big_endian(20), 300) << "height";
}

}  // namespace
