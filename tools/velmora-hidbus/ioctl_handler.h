// Device nodes of the testbed whose ioctls a function answers. The function
// runs in the testbed's worker thread and returns the ioctl's result, or
// -errno; an ioctl it does not know gets -ENOTTY, as from a real driver.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <umockdev.h>

namespace velmora_hidbus {

// The caller's memory an ioctl argument points to, read on creation; changes
// go back to the caller when the ioctl completes.
class IoctlMemory {
 public:
  // `length` bytes at the pointer held at `offset` of `parent` (the argument itself when null).
  IoctlMemory(UMockdevIoctlClient* client, std::size_t length);
  IoctlMemory(const IoctlMemory& parent, std::size_t offset, std::size_t length);
  ~IoctlMemory();
  IoctlMemory(const IoctlMemory&) = delete;
  IoctlMemory& operator=(const IoctlMemory&) = delete;

  bool valid() const { return data_ != nullptr; }
  std::span<std::uint8_t> bytes() const;

 private:
  UMockdevIoctlData* data_ = nullptr;
};

using IoctlAnswer = std::function<long(unsigned long request, UMockdevIoctlClient* client)>;

// Answers the ioctls of `dev_node` ("/dev/hidraw0") with `answer` until the
// node is detached; false (with a message on stderr) when that fails.
bool attach_ioctls(UMockdevTestbed* testbed, const std::string& dev_node, IoctlAnswer answer);
void detach_ioctls(UMockdevTestbed* testbed, const std::string& dev_node);

}  // namespace velmora_hidbus
