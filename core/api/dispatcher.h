#pragma once
// Runs bridge requests off the host's thread: database operations one after
// another on the database worker, file commands on a worker of their own, so
// that a slow disk or a stuck file never holds the database's operations up.
#include <functional>
#include <string>

#include "api/bridge.h"
#include "api/worker.h"

namespace tallyvane {

class Dispatcher {
public:
    explicit Dispatcher(Bridge& bridge) : bridge_(bridge) {}

    // Answers `request` on its worker; `reply` runs there with the response.
    void post(std::string request, std::function<void(std::string)> reply);
    // Opens the database on its worker ahead of the first operation: a host
    // calls it as it starts, so the file is open and migrated by the time its
    // interface, still loading, first asks.
    void openDatabase();

private:
    Bridge& bridge_;
    Worker database_;
    Worker files_;
};

}  // namespace tallyvane
