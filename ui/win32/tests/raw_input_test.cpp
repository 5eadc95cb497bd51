// Raw input under the dialog layer's message loop, which takes every message
// of the queue (WM_INPUT too) while a raw-input reader polls for records on
// the same thread, as the mapping tool's does.
#include "platform/rawinput.h"
#include "win32_fixture.h"

namespace {

using namespace win32_test;
namespace rawinput = platform::rawinput;

TEST_F(Win32Test, InjectedMouseMovesReachTheRawInputReaderWhileTheLayersLoopRuns) {
  ASSERT_TRUE(rawinput::register_for(0x01, 0x02));  // generic desktop, mouse
  constexpr int kMoves = 40;
  int injected = 0, read = 0;
  for (int i = 0; i < kMoves; ++i) {
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = i % 2 ? 4 : -4;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    injected += static_cast<int>(SendInput(1, &move, sizeof move));
    Settle();  // the layer's loop runs between the reader's polls
    while (const auto record = rawinput::next_record()) read += record->type == rawinput::Type::Mouse;
  }
  rawinput::unregister_all();
  ASSERT_EQ(injected, kMoves);
  // Wine may merge two moves queued back to back; none is lost to the loop.
  EXPECT_GE(read, kMoves * 9 / 10) << "of " << kMoves << " moves";
  EXPECT_EQ(rawinput::next_record(), std::nullopt) << "nothing after the registration ended";
}

}  // namespace
