// Another process that takes one of the library's turns and keeps it, as a
// program would that hangs inside a change.
#pragma once
#include <sys/types.h>

#include <string>

#include "turns.h"

namespace caplib_test {

class TurnHolder {
 public:
  // The settings turn, or with a unique id that controller's turn.
  explicit TurnHolder(const std::string& controller_unique_id = {});
  ~TurnHolder();  // lets go and waits for the process to end
  TurnHolder(const TurnHolder&) = delete;
  TurnHolder& operator=(const TurnHolder&) = delete;

  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_fd_ = -1;
  bool held_ = false;
};

}  // namespace caplib_test
