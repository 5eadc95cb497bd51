// Private to the simulated backend: a value that changes whenever the store
// may have changed, so that a cache of what was read from it knows when it is
// stale without a transaction of its own.
#pragma once
#include <cstdint>

namespace sim {

struct StoreGeneration {
  std::int64_t connection = 0;  // this process's connection, renewed on every reopen
  std::int64_t others = 0;      // SQLite's data_version: commits of other connections
  std::int64_t own = 0;         // rows this connection changed
  std::int64_t rolled_back = 0; // changes of this connection undone
  bool operator==(const StoreGeneration&) const = default;
};

// Any commit by any process, and any change by this one, gives a new value.
StoreGeneration store_generation();

}  // namespace sim
