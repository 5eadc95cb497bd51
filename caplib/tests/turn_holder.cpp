/*
 * Forks a child process that takes either the settings turn or one controller's turn and reports
 * through one pipe whether it holds it. The child keeps the turn until the parent closes the other
 * pipe, and the constructor blocks until that report arrives.
 */
#include "turn_holder.h"

#include <sys/wait.h>
#include <unistd.h>

namespace caplib_test {

TurnHolder::TurnHolder(const std::string& controller_unique_id) {
  int taken[2], release[2];
  if (::pipe(taken) != 0) return;
  if (::pipe(release) != 0) {
    ::close(taken[0]);
    ::close(taken[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(taken[0]);
    ::close(release[1]);
    char byte = 0;
    {
      const caplib::Turn turn =
          controller_unique_id.empty() ? caplib::Turn::settings() : caplib::Turn::controller(controller_unique_id);
      byte = turn.held() ? 1 : 0;
      (void)!::write(taken[1], &byte, 1);
      (void)!::read(release[0], &byte, 1);  // returns when the test lets go
    }
    ::_exit(0);
  }
  ::close(taken[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char byte = 0;
  // A failed fork, a child that ends before writing (the read gives 0) or a zero byte each leave
  // held_ false.
  held_ = pid_ > 0 && ::read(taken[0], &byte, 1) == 1 && byte == 1;
  ::close(taken[0]);
}

TurnHolder::~TurnHolder() {
  // Closing the write end ends the child's blocking read, so its turn goes out of scope and it
  // exits; waiting before closing would block forever.
  if (release_fd_ >= 0) ::close(release_fd_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

}  // namespace caplib_test
