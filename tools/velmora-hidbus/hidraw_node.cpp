// The hidraw ioctls as drivers/hid/hidraw.c answers them: descriptor size and
// bytes, bus and ids, name, physical path and unique id as NUL-ended text cut
// to the caller's length, and feature reports of the caller's length with
// the report id in byte 0, routed by that id to the collection declaring it.
#include "hidraw_node.h"

#include <linux/hidraw.h>
#include <linux/input.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "machine_exchange.h"

namespace velmora_hidbus {
namespace {

// Requests are decoded with _IOC_TYPE, _IOC_NR and _IOC_SIZE. Only type 'H' is handled, and the
// numbers below are matched against _IOC_NR.
constexpr unsigned kHidrawType = 'H';
enum Number : unsigned {
  kDescriptorSize = 0x01, kDescriptor = 0x02, kRawInfo = 0x03, kRawName = 0x04, kRawPhys = 0x05,
  kSetFeature = 0x06, kGetFeature = 0x07, kRawUniq = 0x08,
};

long put_text(UMockdevIoctlClient* client, std::size_t size, const std::string& text) {
  // Copies the text plus its NUL, capped at the caller's size, and returns the count. The
  // 20-character product name with size 256 copies 21 bytes; with size 8 it copies 8 bytes and no
  // NUL.
  const std::size_t length = std::min(text.size() + 1, size);
  IoctlMemory memory(client, length);
  if (!memory.valid()) return -EFAULT;
  std::memcpy(memory.bytes().data(), text.c_str(), length);
  return static_cast<long>(length);
}

template <class T>
long put(UMockdevIoctlClient* client, const T& value) {
  IoctlMemory memory(client, sizeof value);
  if (!memory.valid()) return -EFAULT;
  std::memcpy(memory.bytes().data(), &value, sizeof value);
  return 0;
}

// Reads the caller's size field first, rejects a size of HID_MAX_DESCRIPTOR_SIZE or more, and then
// copies at most the descriptor's own length.
long put_descriptor(UMockdevIoctlClient* client, const std::vector<std::uint8_t>& descriptor) {
  IoctlMemory memory(client, sizeof(hidraw_report_descriptor));
  if (!memory.valid()) return -EFAULT;
  auto* out = reinterpret_cast<hidraw_report_descriptor*>(memory.bytes().data());
  if (out->size > HID_MAX_DESCRIPTOR_SIZE - 1) return -EINVAL;
  std::copy_n(descriptor.begin(), std::min<std::size_t>(out->size, descriptor.size()), out->value);
  return 0;
}

class Answer {
 public:
  explicit Answer(HidrawModel model) : model_(std::move(model)) {}

  long operator()(unsigned long request, UMockdevIoctlClient* client) const {
    if (_IOC_TYPE(request) != kHidrawType) return -ENOTTY;
    // The caller's buffer length is encoded in the request itself and used by the text and feature
    // calls.
    const std::size_t size = _IOC_SIZE(request);
    switch (_IOC_NR(request)) {
      case kDescriptorSize: return put(client, static_cast<int>(model_.descriptor.size()));
      case kDescriptor: return put_descriptor(client, model_.descriptor);
      case kRawInfo:
        return put(client, hidraw_devinfo{BUS_USB, static_cast<__s16>(model_.vendor_id), static_cast<__s16>(model_.product_id)});
      case kRawName: return put_text(client, size, model_.name);
      case kRawPhys: return put_text(client, size, model_.phys);
      case kRawUniq: return put_text(client, size, model_.uniq);
      case kSetFeature: return feature(client, size, true);
      case kGetFeature: return feature(client, size, false);
      default: return -ENOTTY;
    }
  }

 private:
  long feature(UMockdevIoctlClient* client, std::size_t size, bool set) const {
    // A zero length leaves no byte 0 to carry the report id.
    if (size == 0) return -EINVAL;
    IoctlMemory memory(client, size);
    if (!memory.valid()) return -EFAULT;
    const auto report = memory.bytes();
    const auto owner = std::find_if(model_.collections.begin(), model_.collections.end(),
                                    [&](const CollectionReports& c) { return c.has_feature(report[0]); });
    // An id that no collection declares gets -EPIPE.
    if (owner == model_.collections.end()) return -EPIPE;
    const MachineCollection collection(model_.device_id, owner->collection);
    if (set) {
      const int result = collection.set_feature(report);
      // A successful set reports the full length the caller passed.
      return result < 0 ? result : static_cast<long>(size);
    }
    // The controller answers as many bytes as its report holds.
    const auto answer = report.first(std::min<std::size_t>(size, owner->feature_length));
    const int result = collection.get_feature(answer);
    return result < 0 ? result : static_cast<long>(answer.size());
  }

  HidrawModel model_;
};

}  // namespace

IoctlAnswer hidraw_answer(HidrawModel model) {
  // The shared_ptr makes every copy of the std::function use one immutable model, which the worker
  // thread only reads.
  return [answer = std::make_shared<const Answer>(std::move(model))](unsigned long request, UMockdevIoctlClient* client) {
    return (*answer)(request, client);
  };
}

}  // namespace velmora_hidbus
