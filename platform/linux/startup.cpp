// Programs of the suite refuse a settings store they cannot reach or write,
// instead of working on failure values.
#include "platform/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "sim/machine.h"
#include "sim/store.h"

namespace platform {
namespace {

// Two programs starting on a new store at once would both switch it to its
// journal mode, and SQLite tells one of them the database is locked without
// waiting: the first creates the store while the others wait for it.
class CreationLock {
 public:
  explicit CreationLock(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    fd_ = ::open((directory / "store.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~CreationLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  CreationLock(const CreationLock&) = delete;
  CreationLock& operator=(const CreationLock&) = delete;

 private:
  int fd_ = -1;
};

std::optional<std::string> store_problem() {
  const auto directory = sim::machine_directory();
  try {
    // A write transaction creates the store on first use and fails on one it may not change.
    CreationLock lock(directory);
    sim::Transaction(sim::Transaction::Mode::Write).commit();
  } catch (const std::exception& error) {
    return std::string(error.what());
  }
  // SQLite writes a store whose folder is closed through files that already exist; named objects need the folder.
  if (::access(directory.c_str(), W_OK) != 0)
    return "the settings store at " + directory.string() + " cannot be written (" + std::strerror(errno) + ")";
  return std::nullopt;
}

}  // namespace

int require_machine(std::string_view program) {
  const auto problem = store_problem();
  if (!problem) return 0;
  std::cerr << program << ": " << *problem << '\n';
  return kMachineUnusable;
}

}  // namespace platform
