// A named object of the machine as a file under the machine directory. Every
// handle holds a shared lock on the file, so the object exists exactly while some
// process holds a handle, as a kernel object does; handles close on exec, so
// child processes do not inherit them.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sim::sync_file {

// The file of a named object of the machine.
std::filesystem::path object_path(const std::string& folder, const std::string& name);

class HeldFile {
 public:
  enum class Mode { CreateOrJoin, JoinOnly };
  // Runs `initialise` on the file of a newly created object before anyone else
  // can see it. nullptr when the object cannot be opened (JoinOnly: does not exist).
  static std::unique_ptr<HeldFile> acquire(const std::string& folder, const std::string& name, Mode mode,
                                           bool& created, const std::function<bool(int fd)>& initialise = {});
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  int fd() const { return fd_; }

 private:
  explicit HeldFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace sim::sync_file
