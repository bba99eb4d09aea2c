/*
 * Runs requests in two stages. `prepare` parses the text, checks its shape, looks up the operation
 * in the table, builds one Args reader and runs a staged operation's prepare step. Any refusal is
 * stored as a finished answer. `finish` runs the handler with an OperationContext, whose db()
 * opens a transaction only on first use. The context then refuses unread arguments and commits
 * only after all checks pass. Impl owns the one Connection and the filled table that every request
 * shares.
 */
#include "api/bridge.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "api/operation_table.h"
#include "error.h"
#include "exchange/file_commands.h"
#include "json_parse.h"
#include "storage/connection.h"
#include "storage/database.h"

namespace tallyvane {

// The transaction is started lazily, so operations that never touch the database open none.
// changesBefore lets finish tell whether the handler wrote anything.
Database& OperationContext::db() {
    Database& database = connection.database();
    if (!transaction) {
        transaction.emplace(database);
        changesBefore = database.totalChanges();
    }
    return database;
}

// Assigning through the map key replaces any earlier entry of the same name. An empty Prepare
// marks the entry as not staged.
void OperationTable::add(std::string name, Handler handler, Lane lane) {
    entries_[std::move(name)] = Entry{std::move(handler), lane, {}};
}

// Staged operations always finish on the database lane; only their prepare step runs elsewhere.
void OperationTable::addStaged(std::string name, Prepare prepare, Handler handler) {
    entries_[std::move(name)] = Entry{std::move(handler), Lane::database, std::move(prepare)};
}

const OperationTable::Entry* OperationTable::find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> OperationTable::names() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
}

struct Bridge::Impl {
    std::string host;
    Connection connection;
    OperationTable table;

    // The connection is constructed before protectDatabaseFile runs on its file path.
    Impl(std::string hostName, std::filesystem::path file) : host(std::move(hostName)), connection(std::move(file)) {
        protectDatabaseFile(connection.file());
        registerCoreOperations(table);
    }
};

Bridge::Bridge(std::string host, std::filesystem::path databaseFile)
    : impl_(std::make_unique<Impl>(std::move(host), std::move(databaseFile))) {}

Bridge::~Bridge() = default;

namespace {
// Compact output. Invalid UTF-8 in strings is replaced rather than making dump throw.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

// Splices already-serialised text without re-parsing it, so the caller must pass valid JSON.
std::string Bridge::success(std::string_view resultJson) {
    return std::string(R"({"ok":true,"result":)") + std::string(resultJson) + "}";
}

std::string Bridge::failure(std::string_view message) {
    return dump(Json{{"ok", false}, {"error", message}});
}

// A malformed request yields "" here instead of an error.
std::string Bridge::operationName(std::string_view request) {
    const Json parsed = parseJsonOrDiscarded(request);
    if (parsed.is_object() && parsed.contains("op") && parsed["op"].is_string()) return parsed["op"].get<std::string>();
    return {};
}

std::vector<std::string> Bridge::operationNames() const { return impl_->table.names(); }

bool Bridge::isFileOperation(std::string_view op) const {
    const auto* entry = impl_->table.find(op);
    return entry && entry->lane == Lane::files;
}

bool Bridge::isStagedOperation(std::string_view op) const {
    const auto* entry = impl_->table.find(op);
    return entry && entry->prepare;
}

void Bridge::openDatabase() {
    try {
        impl_->connection.database();
    } catch (const std::exception&) {
        // Reported by the operation that next needs the database.
    }
}

struct Bridge::Prepared {
    std::string answer;  // set when the request was refused before its handler
    const OperationTable::Entry* entry = nullptr;
    Json args;
    std::optional<Args> reader;  // reads `args`, across both stages
    std::any prepared;
};

std::string Bridge::handle(std::string_view request) { return finish(*prepare(request)); }

// On refusal `entry` stays null, so finish must check `answer` first. Example:
// {"op":"x","args":[1]} is answered "The arguments of x must be an object".
std::shared_ptr<Bridge::Prepared> Bridge::prepare(std::string_view request) {
    auto prepared = std::make_shared<Prepared>();
    const auto refuse = [&](std::string message) {
        prepared->answer = failure(message);
        return prepared;
    };
    Json parsed;
    try {
        parsed = parseJson(request);
    } catch (const Error& e) {
        return refuse(std::string("The request is not valid JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // Also where a number is too large for a double (1e400): say so
        // rather than pretend the request had no shape.
        return refuse(std::string("The request is not valid JSON: ") + e.what());
    }
    if (!parsed.is_object()) return refuse("The request is not a JSON object");
    const auto op = parsed.find("op");
    if (op == parsed.end() || !op->is_string()) return refuse("The request names no operation (\"op\" must be a text)");
    const auto argsIt = parsed.find("args");
    if (argsIt != parsed.end() && !argsIt->is_null()) {
        if (!argsIt->is_object()) return refuse("The arguments of " + op->get<std::string>() + " must be an object");
        prepared->args = std::move(*argsIt);
    } else {
        prepared->args = Json::object();
    }
    prepared->entry = impl_->table.find(op->get<std::string>());
    if (!prepared->entry) return refuse("Unknown operation: " + op->get<std::string>());
    // The reader holds a reference to `args` inside the same shared Prepared, which keeps it valid
    // across both stages; `args` must not be moved after this.
    prepared->reader.emplace(prepared->args);
    if (prepared->entry->prepare) {
        try {
            prepared->prepared = prepared->entry->prepare(*prepared->reader);
        } catch (const std::exception& e) {
            return refuse(e.what());
        }
    }
    return prepared;
}

std::string Bridge::finish(Prepared& request) {
    if (!request.answer.empty()) return request.answer;
    try {
        // The prepared value is moved into the context, so a Prepared carries it to the handler
        // only once.
        OperationContext context{impl_->connection, impl_->host, std::nullopt, 0, std::move(request.prepared)};
        const Json result = request.entry->handler(context, *request.reader);
        // Checked after the handler but before the commit, so a misspelt argument leaves no writes
        // committed.
        request.reader->refuseUnread();
        if (context.transaction) {
            // A write kept now would be lost with the file that was replaced.
            if (context.db().totalChanges() != context.changesBefore) impl_->connection.requireOpenedFile();
            context.transaction->commit();
        }
        return success(dump(result));
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

}  // namespace tallyvane
