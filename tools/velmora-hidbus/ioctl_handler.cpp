/*
 * Connects an IoctlAnswer to a testbed device node and gives the answer bounded views of the
 * caller's memory. attach_ioctls creates a handler that owns a heap copy of the answer.
 * handle_ioctl turns the answer's result into the ioctl's return value and errno. IoctlMemory
 * resolves the argument pointer to a number of bytes and releases it again.
 */
#include "ioctl_handler.h"

#include <cstdio>

namespace velmora_hidbus {
namespace {

gboolean handle_ioctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data) {
  const auto& answer = *static_cast<const IoctlAnswer*>(data);
  const long result = answer(umockdev_ioctl_client_get_request(client), client);
  // A negative result becomes a return value of -1 with errno set to its magnitude. Zero and
  // positive results pass through with errno 0.
  umockdev_ioctl_client_complete(client, result < 0 ? -1 : result, result < 0 ? static_cast<int>(-result) : 0);
  return TRUE;
}

// Frees the copied answer when the signal connection is destroyed along with the handler.
void delete_answer(gpointer data, GClosure*) { delete static_cast<IoctlAnswer*>(data); }

}  // namespace

IoctlMemory::IoctlMemory(UMockdevIoctlClient* client, std::size_t length) {
  UMockdevIoctlData* argument = umockdev_ioctl_client_get_arg(client);
  // Without an argument, the memory stays invalid, and bytes() gives an empty span.
  if (argument) data_ = umockdev_ioctl_data_resolve(argument, 0, length, nullptr);
}

IoctlMemory::IoctlMemory(const IoctlMemory& parent, std::size_t offset, std::size_t length) {
  // An invalid parent gives an invalid child.
  if (parent.data_) data_ = umockdev_ioctl_data_resolve(parent.data_, offset, length, nullptr);
}

IoctlMemory::~IoctlMemory() {
  if (data_) g_object_unref(data_);
}

std::span<std::uint8_t> IoctlMemory::bytes() const {
  if (!data_) return {};
  return {data_->data, static_cast<std::size_t>(data_->data_len)};
}

bool attach_ioctls(UMockdevTestbed* testbed, const std::string& dev_node, IoctlAnswer answer) {
  auto* handler = static_cast<UMockdevIoctlBase*>(g_object_new(umockdev_ioctl_base_get_type(), nullptr));
  // The answer lives as long as the handler, which a client still connected keeps alive.
  g_signal_connect_data(handler, "handle-ioctl", G_CALLBACK(handle_ioctl), new IoctlAnswer(std::move(answer)),
                        delete_answer, GConnectFlags(0));
  GError* error = nullptr;
  const bool attached = umockdev_testbed_attach_ioctl(testbed, dev_node.c_str(), handler, &error);
  // Drops the reference from g_object_new. If attaching failed, this frees the handler, and
  // delete_answer frees the answer with it.
  g_object_unref(handler);
  if (!attached) {
    std::fprintf(stderr, "velmora-hidbus: cannot answer %s: %s\n", dev_node.c_str(), error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  return attached;
}

void detach_ioctls(UMockdevTestbed* testbed, const std::string& dev_node) {
  umockdev_testbed_detach_ioctl(testbed, dev_node.c_str(), nullptr);
}

}  // namespace velmora_hidbus
