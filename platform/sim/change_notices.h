// Private to the machine: raising change notices when a change commits.
#pragma once

namespace sim {
class Transaction;
}

namespace sim::notices {

enum class Change : char { Devices = 'D', Displays = 'P' };

// Every listening program hears of the change once `tx` (or the transaction
// it joined) commits; nobody hears of it when it rolls back.
void changed(Transaction& tx, Change change);

}  // namespace sim::notices
