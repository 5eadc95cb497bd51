// Machine-wide faults of the device services, kept in the "device_faults" state.
#include "sim/faults.h"
#include "sim/store.h"

namespace sim::faults {

void set_device_lists_fail(bool fails) {
  Transaction tx;
  nlohmann::json faults = tx.state("device_faults");
  if (!faults.is_object()) faults = nlohmann::json::object();
  faults["lists_fail"] = fails;
  tx.set_state("device_faults", faults);
  tx.commit();
}

bool device_lists_fail() {
  Transaction tx(Transaction::Mode::Read);
  const nlohmann::json faults = tx.state("device_faults");
  return faults.is_object() && faults.value("lists_fail", false);
}

}  // namespace sim::faults
