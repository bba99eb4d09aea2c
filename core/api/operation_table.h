#pragma once
// Name -> handler. Each group of records registers its operations here; the
// table does not know which host calls it.
#include <functional>
#include <string>
#include <string_view>
#include <map>

#include "api/args.h"
#include "json.h"

namespace tallyvane {

class Connection;
class Database;

struct OperationContext {
    Connection& connection;
    std::string host;  // "desktop" or "browser", for the `host` operation only
    Database& db();    // opens and migrates on first use
};

using Handler = std::function<Json(OperationContext&, const Args&)>;

class OperationTable {
public:
    void add(std::string name, Handler handler);
    const Handler* find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

// Every operation the core offers, registered group by group.
void registerCoreOperations(OperationTable& table);

}  // namespace tallyvane
