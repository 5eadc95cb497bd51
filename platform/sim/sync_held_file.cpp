#include "sync_held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "sim/machine.h"

namespace sim::sync_file {
namespace {

// Object names may hold any character (e.g. "Global\Name"); file names keep
// letters, digits, '-', '_' and '.', everything else as %XX.
std::string file_name(const std::string& name) {
  std::string out = "obj-";
  for (unsigned char ch : name) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.') {
      out.push_back(static_cast<char>(ch));
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
      out += escaped;
    }
  }
  return out;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

int open_file(const std::filesystem::path& path, int flags) {
  return ::open(path.c_str(), flags | O_RDWR | O_CLOEXEC, 0666);
}

}  // namespace

std::filesystem::path object_path(const std::string& folder, const std::string& name) {
  return machine_directory() / folder / file_name(name);
}

std::unique_ptr<HeldFile> HeldFile::acquire(const std::string& folder, const std::string& name, Mode mode,
                                            bool& created, const std::function<bool(int fd)>& initialise) {
  created = false;
  const std::filesystem::path directory = machine_directory() / folder;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return nullptr;

  // Creation, joining and the first-holder test happen under one guard, so no
  // process sees an object between its lock test and its shared lock.
  Fd guard(open_file(directory / ".guard", O_CREAT));
  if (guard.get() < 0 || ::flock(guard.get(), LOCK_EX) != 0) return nullptr;

  const std::filesystem::path path = object_path(folder, name);
  Fd file(open_file(path, mode == Mode::JoinOnly ? 0 : O_CREAT));
  if (file.get() < 0) return nullptr;

  const bool first_holder = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
  if (first_holder) {
    // A file left behind by handles that are all gone is no object.
    if (mode == Mode::JoinOnly) {
      ::unlink(path.c_str());
      return nullptr;
    }
    if (initialise && !initialise(file.get())) return nullptr;
    created = true;
  }
  if (::flock(file.get(), LOCK_SH) != 0) return nullptr;
  return std::unique_ptr<HeldFile>(new HeldFile(file.release()));
}

HeldFile::~HeldFile() { ::close(fd_); }

}  // namespace sim::sync_file
