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
#include "platform/process.h"

namespace {

constexpr DWORD kPatienceMs = 60000;
constexpr DWORD kPollMs = 100;

std::filesystem::path BuildFolder() { return platform::process::own_path().parent_path().parent_path(); }

// A started Velmora.exe; one still running when the test ends is stopped.
class Program {
 public:
  // Output goes to `output` when it is not empty.
  explicit Program(const std::filesystem::path& output = {}) {
    const std::wstring command = L"\"" + (BuildFolder() / L"bin" / L"Velmora.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!output.empty()) {
      output_ = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdOutput = startup.hStdError = output_;
      startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    std::wstring line = command;
    PROCESS_INFORMATION info{};
    // Run from another folder than its own: it finds what it ships with beside itself.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, !output.empty(), 0, nullptr,
                       BuildFolder().c_str(), &startup, &info)) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
      id_ = info.dwProcessId;
    }
  }
  ~Program() {
    if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 99);
      WaitForSingleObject(process_, kPatienceMs);
    }
    if (process_) CloseHandle(process_);
    if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }

  // The exit code, or nullopt when it is still running after the wait.
  std::optional<DWORD> Wait(DWORD ms = kPatienceMs) const {
    DWORD code = 0;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_, &code)) return std::nullopt;
    return code;
  }

 private:
  HANDLE process_ = nullptr;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  DWORD id_ = 0;
};

std::wstring TextOf(HWND window) {
  std::array<wchar_t, 512> text{};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                      &length);
  return std::wstring(text.data(), length);
}

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  return std::wstring(name.data(), GetClassNameW(window, name.data(), static_cast<int>(name.size())));
}

// The visible top-level window of the process with this title; nullptr after the wait.
HWND WaitForWindow(DWORD process, const std::wstring& title) {
  struct Search {
    DWORD process;
    const std::wstring& title;
    HWND found = nullptr;
  } search{process, title};
  for (DWORD waited = 0; waited < kPatienceMs && !search.found; waited += kPollMs) {
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto& s = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s.process && IsWindowVisible(window) && TextOf(window) == s.title) s.found = window;
          return s.found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) platform::os::sleep_ms(kPollMs);
  }
  return search.found;
}

struct Child {
  std::wstring class_name;
  std::wstring text;
  HWND handle;
};

// Visible children at any depth, in the system's order.
std::vector<Child> VisibleChildren(HWND parent) {
  std::vector<Child> children;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) {
        if (IsWindowVisible(window))
          reinterpret_cast<std::vector<Child>*>(data)->push_back({ClassOf(window), TextOf(window), window});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

// A list view's first-column texts. The control lives in another process, so
// the request and its answer are placed in that process's memory.
std::vector<std::wstring> ListRows(HWND list, DWORD process) {
  std::vector<std::wstring> rows;
  const HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
  if (!target) return rows;
  constexpr int kChars = 256;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(target, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; remote && row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof item);
    item.cchTextMax = kChars;
    std::array<wchar_t, kChars> text{};
    if (!WriteProcessMemory(target, remote, &item, sizeof item, nullptr)) break;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
    if (!ReadProcessMemory(target, remote + sizeof item, text.data(), sizeof text, nullptr)) break;
    text.back() = L'\0';
    rows.emplace_back(text.data());
  }
  if (remote) VirtualFreeEx(target, remote, 0, MEM_RELEASE);
  CloseHandle(target);
  return rows;
}

// Windows always has a desktop; Wine's needs an X display.
bool UnderWineWithoutDisplay() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0;
}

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
