// Serial ports under Windows: held only while open, opened with their line
// settings. scripts/test-windows.sh links a port of the test prefix to a
// pseudo-terminal and names it in VELMORA_TEST_SERIAL_PORT.
#include "platform/serial.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "under_wine.h"
#include "wide_text.h"

namespace {

namespace serial = platform::serial;

HANDLE OpenNatively(const std::string& name) {
  return CreateFileW(platform::win32::wide("\\\\.\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

class Win32Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("VELMORA_TEST_SERIAL_PORT");
    if (!name || !*name) GTEST_SKIP() << "no serial port to test with (scripts/test-windows.sh links one)";
    port_ = name;
  }
  std::string port_;
};

TEST_F(Win32Serial, APortGetsItsLineSettingsWhenOpened) {
  // Another program's settings first, so that what follows shows ours.
  HANDLE other = OpenNatively(port_);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  ASSERT_TRUE(GetCommState(other, &dcb));
  dcb.BaudRate = 115200;
  dcb.ByteSize = 7;
  dcb.Parity = EVENPARITY;
  dcb.StopBits = TWOSTOPBITS;
  ASSERT_TRUE(SetCommState(other, &dcb));
  CloseHandle(other);

  {
    const serial::Port port = serial::open(port_);
    ASSERT_TRUE(port);
    const std::uint8_t frame[] = {0x01, 'O', 'I', 0x0D};
    EXPECT_TRUE(serial::write(port, frame));
    EXPECT_TRUE(serial::read(port, 10).empty()) << "nobody answers on the terminal";
  }

  // The terminal keeps the settings the port was opened with.
  HANDLE after = OpenNatively(port_);
  ASSERT_NE(after, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(GetCommState(after, &dcb));
  CloseHandle(after);
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.Parity, NOPARITY);
  EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
}

// Windows opens a COM port for one handle at a time: the port is another
// program's again once the Port is gone.
TEST_F(Win32Serial, APortIsHeldOnlyWhileOpen) {
  SKIP_UNDER_WINE("exclusive opens of a serial port");
  {
    const serial::Port port = serial::open(port_);
    ASSERT_TRUE(port);
    EXPECT_EQ(OpenNatively(port_), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(serial::open(port_));
  }
  const HANDLE after = OpenNatively(port_);
  EXPECT_NE(after, INVALID_HANDLE_VALUE);
  CloseHandle(after);
}

}  // namespace
