#pragma once
// Name -> handler. Each group of records registers its operations here; the
// table does not know which host calls it.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "api/args.h"
#include "json.h"
#include "storage/database.h"

namespace tallyvane {

class Connection;
class Database;

// One per request. The first use of the database begins the request's
// transaction, which the bridge commits once the operation has succeeded:
// every operation is atomic, and one refused after it ran (a misspelt
// argument) leaves the database as it was.
struct OperationContext {
    Connection& connection;
    const std::string& host;  // "desktop" or "browser", for the `host` operation only
    std::optional<Transaction> transaction;
    std::int64_t changesBefore = 0;  // the database's change count as the transaction began
    std::any prepared;  // what a staged operation's file stage produced
    Database& db();  // opens and migrates on first use
};

using Handler = std::function<Json(OperationContext&, const Args&)>;
// The file stage of a staged operation: reads and decodes what it was given,
// without the database; its result reaches the handler as `prepared`.
using Prepare = std::function<std::any(const Args&)>;

// Where a host runs an operation: file commands on a thread of their own,
// so that a slow disk never holds the database's operations up.
enum class Lane { database, files };

class OperationTable {
public:
    void add(std::string name, Handler handler, Lane lane = Lane::database);
    // An operation whose file stage runs on the files lane and the rest on
    // the database lane: a large file never holds other operations up.
    void addStaged(std::string name, Prepare prepare, Handler handler);
    struct Entry {
        Handler handler;
        Lane lane;
        Prepare prepare;  // staged operations only
    };
    const Entry* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

// Every operation the core offers, registered group by group.
void registerCoreOperations(OperationTable& table);

}  // namespace tallyvane
