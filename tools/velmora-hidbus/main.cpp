// velmora-hidbus: the simulated machine's PCT controllers as USB HID devices
// with hidraw nodes in a umockdev testbed, for one command run inside it.
#include <glib-unix.h>
#include <signal.h>
#include <sys/wait.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <iostream>

#include "child_process.h"
#include "machine_bus.h"
#include "platform/notices.h"
#include "platform/startup.h"

namespace {

using velmora_hidbus::Layout;

// The tool's own exit statuses; in every other case main returns the status that child_ended
// computes from COMMAND.
constexpr int kBadCommandLine = 2, kCannotStart = 127;

// State shared by main and the GLib callbacks, which are all registered with null user data and so
// reach it through the global below.
struct Run {
  GMainLoop* loop = nullptr;
  velmora_hidbus::MachineBus* bus = nullptr;
  pid_t child = -1;
  int exit_status = 0;
  // True while a follow_machine call is queued on the main loop. Any number of notices before that
  // call runs collapse into one pass.
  std::atomic<bool> follow_pending{false};
};

Run run;

gboolean follow_machine(gpointer) {
  // The flag is cleared before the pass, so a notice that arrives while the bus follows the
  // machine queues another pass and is not lost.
  run.follow_pending = false;
  platform::notices::take();
  run.bus->follow_machine();
  return G_SOURCE_REMOVE;
}

// Runs on any thread, also inside an exchange the worker thread makes.
void machine_changed() {
  // exchange returns the old value, so only the first caller since the last pass adds an idle
  // source. g_idle_add may be called from any thread, and the callback runs on the main loop's
  // thread.
  if (!run.follow_pending.exchange(true)) g_idle_add(follow_machine, nullptr);
}

void child_ended(GPid, gint status, gpointer) {
  // A normal exit keeps its code; a death by signal follows the shell convention, so SIGTERM (15)
  // gives 128 + 15 = 143.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Quitting the loop returns control to main, which then destroys the bus and the testbed.
  g_main_loop_quit(run.loop);
}

// SIGINT and SIGTERM go to COMMAND instead of ending this process, so the tool still waits for
// COMMAND and returns its status. G_SOURCE_CONTINUE keeps the handler for later signals.
gboolean pass_signal(gpointer signal) {
  ::kill(run.child, GPOINTER_TO_INT(signal));
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Presents each PCT controller of the simulated machine (VELMORA_MACHINE) as a USB HID device with\n"
               "hidraw nodes in a umockdev testbed, runs COMMAND inside it and answers its report exchanges from\n"
               "the machine until COMMAND ends. Controllers plugged or unplugged meanwhile come and go.\n"
               "Exit status: COMMAND's; 2 bad command line, 127 COMMAND cannot start, " +
                   std::to_string(platform::kMachineUnusable) + " the machine is missing or cannot be written.",
               "velmora-hidbus"};
  std::string layout_name = "interface";
  std::vector<std::string> command;
  app.add_option("--layout", layout_name,
                 "interface: one hidraw node per USB interface holding every collection (as the kernel does);\n"
                 "collection: one interface and node per collection (as Wine 8 pairs them)")
      ->check(CLI::IsMember({"interface", "collection"}));
  app.add_option("command", command, "the command and its arguments, after --")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests carry exit code 0, and app.exit prints them; any other parse error
    // is a bad command line.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "velmora-hidbus: " << e.what() << "\n";
    return kBadCommandLine;
  }
  // A non-zero result is the unusable-machine status, returned before any testbed exists.
  if (const int unusable = platform::require_machine("velmora-hidbus")) return unusable;
  velmora_hidbus::restart_under_preload(argv);

  UMockdevTestbed* testbed = umockdev_testbed_new();
  gchar* root = umockdev_testbed_get_root_dir(testbed);
  {
    // The bus lives in this inner scope, so it is destroyed before the testbed it was built on is
    // released. run.bus is only dereferenced while the loop runs inside this scope.
    velmora_hidbus::MachineBus bus(testbed, layout_name == "interface" ? Layout::Interface : Layout::Collection);
    run.bus = &bus;
    // Listening starts before the first follow, so a change made between the two still queues a
    // pass.
    platform::notices::listen(machine_changed);
    bus.follow_machine();
    // A negative pid means COMMAND could not be started; the tool then exits with 127 without
    // running the loop.
    run.child = velmora_hidbus::start_in_testbed(command, root);
    if (run.child < 0) {
      run.exit_status = kCannotStart;
    } else {
      run.loop = g_main_loop_new(nullptr, FALSE);
      g_child_watch_add(run.child, child_ended, nullptr);
      g_unix_signal_add(SIGINT, pass_signal, GINT_TO_POINTER(SIGINT));
      g_unix_signal_add(SIGTERM, pass_signal, GINT_TO_POINTER(SIGTERM));
      g_main_loop_run(run.loop);
      g_main_loop_unref(run.loop);
    }
  }
  g_free(root);
  g_object_unref(testbed);
  return run.exit_status;
}
