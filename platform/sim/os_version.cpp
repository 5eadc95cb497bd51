// Operating-system version, language and code page from the machine's "os" state.
#include "platform/os.h"
#include "sim/faults.h"
#include "sim/store.h"
#include "store_generation.h"

#include <mutex>
#include <optional>

namespace platform::os {
namespace {

nlohmann::json read_os_state() {
  sim::Transaction tx(sim::Transaction::Mode::Read);
  nlohmann::json os = tx.state("os");
  return os.is_object() ? os : nlohmann::json::object();  // a machine without OS settings reads as defaults
}

// Text conversions ask for the code page once per string; the state is read
// again only when the store may have changed, and a caller reads it in place.
// The store is never entered under this cache's lock, as a caller may be
// inside a transaction.
template <class Read>
auto with_os_state(Read&& read) {
  static std::mutex mutex;
  static std::optional<sim::StoreGeneration> generation;
  static nlohmann::json cached;
  try {
    const sim::StoreGeneration now = sim::store_generation();
    {
      std::lock_guard lock(mutex);
      if (generation == now) return read(cached);
    }
    nlohmann::json fresh = read_os_state();
    std::lock_guard lock(mutex);
    cached = std::move(fresh);
    generation = now;
    return read(cached);
  } catch (const std::exception&) {
    return read(nlohmann::json::object());
  }
}

nlohmann::json os_state() {
  return with_os_state([](const nlohmann::json& os) { return os; });
}

std::optional<Version> version_from(const nlohmann::json& os) {
  if (!os.is_object() || !os.contains("major")) return std::nullopt;
  Version v;
  v.major = os.value("major", 0u);
  v.minor = os.value("minor", 0u);
  v.build = os.value("build", 0u);
  v.platform = static_cast<PlatformId>(os.value("platform", 2u));
  v.product_type = static_cast<ProductType>(os.value("product_type", 1u));
  return v;
}

}  // namespace

std::optional<Version> version_extended() {
  const auto os = os_state();
  if (os.value("extended_version_fails", false)) return std::nullopt;
  return version_from(os);
}

std::optional<Version> version_basic() {
  auto v = version_from(os_state());
  if (v) v->product_type = ProductType::Workstation;  // the basic structure has no product type
  return v;
}

std::uint16_t system_default_language() {
  return with_os_state([](const nlohmann::json& os) { return static_cast<std::uint16_t>(os.value("language", 0x0409u)); });
}

std::uint32_t ansi_code_page() {
  return with_os_state([](const nlohmann::json& os) { return os.value("code_page", 1252u); });
}

}  // namespace platform::os

namespace sim::faults {

void set_extended_version_fails(bool fails) {
  Transaction tx;
  nlohmann::json os = tx.state("os");
  os["extended_version_fails"] = fails;
  tx.set_state("os", os);
  tx.commit();
}

}  // namespace sim::faults
