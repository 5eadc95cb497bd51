// The settings program on the test process's own X desktop: the demo
// machine with no controller (each test plugs its own), the program started
// and ended as a person does, its exchanges read from the machine's log.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "velmora_test/machine_test.h"
#include "x_desktop.h"

class XDesktopTest : public velmora_test::MachineTest {
 protected:
  static constexpr std::chrono::seconds kStartLimit{60};  // the first choice of a controller reads its flash, up to 11 s
  static constexpr std::chrono::seconds kEndLimit{30};
  static constexpr char kTitle[] = "Velmora Touch Utility";
  static constexpr char kShutdownNotice[] = "msg=042E";  // ServicePackStartChkDevChg to the service's window

  // The demo machine's service window and displays, with no controller and
  // the program's key, where each list rebuild leaves its title.
  nlohmann::json profile() const override;
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The program started with the plugged controllers, the first chosen; its main window, framed.
  std::string StartProgram();
  // Until the program has exchanged nothing with the machine for half a second.
  void WaitUntilQuiet();
  bool LogHas(const std::string& kind, const std::string& text) const;
  // The program ended by itself, after the exchanges of its shutdown.
  void ExpectShutDown();

  static x_desktop::Desktop* desktop_;
  std::unique_ptr<x_desktop::Program> program_;
};
