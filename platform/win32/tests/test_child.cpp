// A child program for the process tests:
//   test_child <event> <exit code>: waits until the named event is signalled
//     (at most 30 s), then exits with the code;
//   test_child run-value <key> <value>: writes what a program of its folder
//     registers in the Run key, as the settings program writes it.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/process.h"
#include "platform/registry.h"

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  if (argc == 4 && std::strcmp(argv[1], "run-value") == 0)
    return platform::registry::set_string(argv[2], argv[3], platform::process::own_folder_command("altclick.exe")) ==
                   platform::registry::Status::Ok
               ? 0
               : 103;
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[1]);
  if (!event) return 101;
  const DWORD waited = WaitForSingleObject(event, 30'000);
  CloseHandle(event);
  return waited == WAIT_OBJECT_0 ? std::atoi(argv[2]) : 102;
}
