// caplib.dll as a program built elsewhere reaches it: by name through
// GetProcAddress, with the platform's calling convention and the argument
// sizes its header gives. The i386 names carry the convention's decoration.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/process.h"

namespace {

std::string ExportName(const char* name, int argument_bytes) {
#ifdef _WIN64
  (void)argument_bytes;
  return name;
#else
  return std::string("_") + name + "@" + std::to_string(argument_bytes);
#endif
}

class CaplibByName : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto dll = platform::process::own_path().parent_path().parent_path() / L"bin" / L"caplib.dll";
    library_ = LoadLibraryW(dll.c_str());
    ASSERT_TRUE(library_) << dll.string();
  }
  void TearDown() override {
    if (library_) FreeLibrary(library_);
  }
  template <typename Function>
  Function Find(const std::string& name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name.c_str())));
  }

  HMODULE library_ = nullptr;
};

TEST_F(CaplibByName, ExportsAreFoundUnderTheirPlatformNames) {
  for (const auto& name : {ExportName("InitialPCTReslib", 8), ExportName("GetPCTTouchPanels", 0),
                           ExportName("GetPCTScreenArea", 8), ExportName("SetPCTScreenNumber", 8),
                           ExportName("ReenumPCTDevice", 4), std::string("?ClosePCTController@@YAXH@Z"),
                           std::string("_Z18ClosePCTControlleri")})
    EXPECT_TRUE(Find<FARPROC>(name)) << name;
}

// A caller that pushes what the header says and expects the library to take
// it off the stack gets the display rectangle as four values, nothing more.
TEST_F(CaplibByName, ADisplayAreaComesAsFourValuesThroughTheStandardConvention) {
  using Initial = int(WINAPI*)(int, int);
  using ScreenArea = int(WINAPI*)(int, int*);
  using Close = void (*)(int);
  const auto initial = Find<Initial>(ExportName("InitialPCTReslib", 8));
  const auto area = Find<ScreenArea>(ExportName("GetPCTScreenArea", 8));
  const auto close = Find<Close>("?ClosePCTController@@YAXH@Z");
  ASSERT_TRUE(initial && area && close);
  ASSERT_EQ(initial(1, 0), 1);
  std::array<int, 5> rect{-7, -7, -7, -7, -7};
  ASSERT_EQ(area(0, rect.data()), 1) << "the desktop has a display";
  EXPECT_LT(rect[0], rect[2]);
  EXPECT_LT(rect[1], rect[3]);
  EXPECT_EQ(rect[4], -7) << "a fifth value was written";
  EXPECT_EQ(area(9, rect.data()), 0);
  close(0);  // no controller: nothing to close, and the stack stays whole
  EXPECT_EQ(area(0, rect.data()), 1);
}

}  // namespace
