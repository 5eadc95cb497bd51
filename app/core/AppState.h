// The settings program's process-wide state, shared by the main window, the
// device monitor thread and the pages. Each value is one 32-bit integer that
// one side sets and the other reads; atomics keep the hand-over well defined.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os.h"
#include "platform/sync.h"

using SharedInt = std::atomic<std::int32_t>;

// The active controller, 1-based; 0 = none. Libraries get ActiveDevice - 1.
extern SharedInt ActiveDevice;
// 1 while the active controller is a PCT controller.
extern SharedInt PCTFlag;
// Resistive panels at the last device-button rebuild.
extern SharedInt ResNum;
// PCT controllers as last published.
extern SharedInt PCTNum;
// Devices last published by the monitor thread; -1 before its first pass.
extern SharedInt DevNum;
// Set by pages while an external program or a device search runs.
extern SharedInt ToolRunning;
// A re-enumeration is due; the monitor thread performs it.
extern SharedInt ReenumRequest;
// A new device list was published; the main window's timer consumes it.
extern SharedInt RefreshDevices;
// Ends the monitor thread, at once even while it pauses between passes.
extern platform::os::StopSignal StopMonitor;
// The factory password was accepted in this run.
extern SharedInt FactoryUnlocked;
// Button number of a serial controller whose panel did not answer.
extern SharedInt LostSerialDevice;

// The monitor thread's counters and the requests pages make of it.
extern SharedInt PCTOldNum;
extern SharedInt ResOldNum;
extern SharedInt ResHidOldNum;
extern SharedInt ForceListUpdate;
extern SharedInt SearchFromPCTPage;

// Complete passes of the monitor thread so far.
extern SharedInt MonitorPasses;

// Firmware text of the active PCT controller; written and read on the GUI thread.
extern std::wstring PCTFirmwareText;

// "VelmoraScanDevice": created at start-up, signalled by the service after a
// resistive rescan; this program only waits on it and resets it.
extern std::unique_ptr<platform::sync::Event> ScanEvent;

// Back to the values the program starts with (one process runs several
// main windows only in tests).
void ResetAppState();
