// Version, code pages and windows of other programs.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "platform/toplevel.h"

namespace {

namespace os = platform::os;

TEST(Win32Os, VersionsAgreeAndTheManifestShowsTheTrueSystem) {
  // The two version queries must agree on the major and minor numbers.
  const auto extended = os::version_extended();
  const auto basic = os::version_basic();
  ASSERT_TRUE(extended && basic);
  EXPECT_EQ(extended->major, basic->major);
  EXPECT_EQ(extended->minor, basic->minor);
  EXPECT_EQ(extended->platform, os::PlatformId::WindowsNT);
  // The test expects an NT-family workstation, so a server installation fails this check.
  EXPECT_EQ(basic->product_type, os::ProductType::Workstation);
  // Without the manifest's compatibility list a Windows 10 would report 6.2.
  EXPECT_GE(extended->major, 6u);
  EXPECT_NE(os::system_default_language(), 0);
}

TEST(Win32Os, TextConvertsThroughTheCodePages) {
  const std::wstring text = L"Caf\u00E9 \u4E2D";
  // é is the two UTF-8 bytes C3 A9, and 中 is the three bytes E4 B8 AD.
  EXPECT_EQ(os::to_utf8(text), "Caf\xC3\xA9 \xE4\xB8\xAD");
  EXPECT_EQ(os::from_utf8("Caf\xC3\xA9 \xE4\xB8\xAD"), text);
  // Only under code page 1252 are the bytes known: é is 0xE9, 0x80 is the euro sign, and 中 has no
  // byte at all.
  if (os::ansi_code_page() == 1252) {
    EXPECT_EQ(os::to_ansi(text), "Caf\xE9 ?") << "what the code page cannot hold becomes '?'";
    EXPECT_EQ(os::from_ansi("Caf\xE9 \x80"), L"Caf\u00E9 \u20AC");
  }
  // ASCII survives the round trip on any code page.
  EXPECT_EQ(os::from_ansi(os::to_ansi(L"plain ASCII")), L"plain ASCII");
}

LRESULT CALLBACK answer_user_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The test message is answered with wparam + lparam, for example 2 + 3 = 5 for the send below;
  // other messages get the default handling.
  if (message == WM_USER + 5) return static_cast<LRESULT>(wparam + lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST(Win32TopLevel, WindowsAreFoundAndAnswerMessages) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = answer_user_message;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"VelmoraTestClass";
  // The result is not checked; a class that is already registered still serves CreateWindowW.
  RegisterClassW(&window_class);
  HWND window = CreateWindowW(L"VelmoraTestClass", L"velmora test window", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(window);
  namespace top = platform::toplevel;
  const auto by_title = top::find_by_title("velmora test window");
  EXPECT_EQ(by_title.id, reinterpret_cast<std::uintptr_t>(window));
  EXPECT_EQ(top::find_by_class("VelmoraTestClass").id, by_title.id);
  // The test expects kUserMessage + 5 to arrive as the message handled above.
  EXPECT_EQ(top::send(by_title, top::kUserMessage + 5, 2, 3), 5);
  // The posted message is never pumped; only the success of the post is checked.
  EXPECT_TRUE(top::post(by_title, top::kUserMessage + 5));
  DestroyWindow(window);
  // After DestroyWindow the title finds no window, and the stale handle gets no answer.
  EXPECT_FALSE(top::find_by_title("velmora test window").valid());
  EXPECT_EQ(top::send(by_title, top::kUserMessage + 5), std::nullopt);
  EXPECT_FALSE(top::post(top::Window{}, top::kClose));
}

}  // namespace
