// Named mutexes and manual-reset event as kernel objects of the session.
#include <windows.h>
#include <sddl.h>

#include "../common/mutex_wait.h"
#include "platform/os.h"
#include "platform/sync.h"
#include "wide_text.h"

namespace platform::sync {
namespace {

// Turns are shared by every user of the machine: everyone (WD) may wait on a
// turn object, release it and read its descriptor; no one may change the
// descriptor or take ownership. The OWNER RIGHTS entry (OW) holds the creator to
// the same rights, in place of the descriptor rights an owner has by default,
// and the low mandatory label lets programs of every integrity level take it.
constexpr wchar_t kTurnSecurity[] = L"D:P(A;;0x00120001;;;WD)(A;;0x00120001;;;OW)S:(ML;;NW;;;LW)";
constexpr DWORD kTurnAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE;

class KernelHandle {
 public:
  explicit KernelHandle(HANDLE handle) : handle_(handle) {}
  ~KernelHandle() { CloseHandle(handle_); }
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class KernelMutex : public NamedMutex {
 public:
  explicit KernelMutex(HANDLE handle) : handle_(handle) {}

 private:
  KernelHandle handle_;
};

// A mutex abandoned by a holder that ended is taken all the same: the holder's
// turn was cut short, and the next one works from what is stored.
WaitResult taken(DWORD waited) {
  switch (waited) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: return WaitResult::Signalled;
    case WAIT_TIMEOUT: return WaitResult::TimedOut;
    default: return WaitResult::Failed;
  }
}

class KernelWaitableMutex : public WaitableMutex {
 public:
  explicit KernelWaitableMutex(HANDLE handle) : handle_(handle) {}

  WaitResult lock(std::uint32_t timeout_ms) override {
    return wait_for_mutex(timeout_ms, [this](std::uint32_t real_ms) {
      return taken(WaitForSingleObject(handle_.get(), real_ms));
    });
  }
  void unlock() override { ReleaseMutex(handle_.get()); }

 private:
  KernelHandle handle_;
};

class KernelEvent : public Event {
 public:
  explicit KernelEvent(HANDLE handle) : handle_(handle) {}

  void signal() override { SetEvent(handle_.get()); }
  void reset() override { ResetEvent(handle_.get()); }

  WaitResult wait(std::uint32_t timeout_ms) override {
    // On the virtual clock the time-out passes at once, as every other wait does.
    const DWORD real_timeout = os::virtual_clock() ? 0 : timeout_ms;
    switch (WaitForSingleObject(handle_.get(), real_timeout)) {
      case WAIT_OBJECT_0: return WaitResult::Signalled;
      case WAIT_TIMEOUT:
        if (os::virtual_clock()) os::sleep_ms(timeout_ms);
        return WaitResult::TimedOut;
      default: return WaitResult::Failed;
    }
  }

 private:
  KernelHandle handle_;
};

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::create(const std::string& name, bool& already_existed) {
  HANDLE handle = CreateMutexW(nullptr, FALSE, win32::wide(name).c_str());
  already_existed = handle && GetLastError() == ERROR_ALREADY_EXISTS;
  if (!handle) return nullptr;
  return std::make_unique<KernelMutex>(handle);
}

std::unique_ptr<WaitableMutex> WaitableMutex::open(const std::string& name) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kTurnSecurity, SDDL_REVISION_1, &descriptor, nullptr))
    return nullptr;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // Only the rights a turn needs, which the descriptor grants to everyone: an
  // object that an elevated program created opens for a standard user too.
  HANDLE handle = CreateMutexExW(&attributes, win32::wide(name).c_str(), 0, kTurnAccess);
  LocalFree(descriptor);
  if (!handle) return nullptr;
  return std::make_unique<KernelWaitableMutex>(handle);
}

std::unique_ptr<Event> Event::create(const std::string& name, bool initially_signalled) {
  HANDLE handle = CreateEventW(nullptr, TRUE, initially_signalled, win32::wide(name).c_str());
  if (!handle) return nullptr;
  return std::make_unique<KernelEvent>(handle);
}

std::unique_ptr<Event> Event::open(const std::string& name) {
  HANDLE handle = OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, win32::wide(name).c_str());
  if (!handle) return nullptr;
  return std::make_unique<KernelEvent>(handle);
}

}  // namespace platform::sync
