// A child program for the turn tests, another user's program as far as the
// turn object is concerned: turn_holder <mutex> <held event> <release event>
// opens an existing turn object with only the rights a turn needs, takes it,
// signals the held event, and when the release event is signalled (at most
// 30 s) ends without releasing it.
#include <windows.h>

int main(int argc, char** argv) {
  if (argc < 4) return 100;
  HANDLE turn = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, argv[1]);
  if (!turn) return 101;
  if (WaitForSingleObject(turn, 0) != WAIT_OBJECT_0) return 102;
  HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (!held || !release) return 103;
  SetEvent(held);
  return WaitForSingleObject(release, 30'000) == WAIT_OBJECT_0 ? 0 : 104;
}
