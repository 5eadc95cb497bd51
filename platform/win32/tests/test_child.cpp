// A child program for the process tests: test_child <event> <exit code> waits
// until the named event is signalled (at most 30 s), then exits with the code.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[1]);
  if (!event) return 101;
  const DWORD waited = WaitForSingleObject(event, 30'000);
  CloseHandle(event);
  return waited == WAIT_OBJECT_0 ? std::atoi(argv[2]) : 102;
}
