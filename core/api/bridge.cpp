#include "api/bridge.h"

#include <nlohmann/json.hpp>

#include "api/operation_table.h"
#include "error.h"
#include "exchange/file_commands.h"
#include "json_parse.h"
#include "storage/connection.h"
#include "storage/database.h"

namespace tallyvane {

Database& OperationContext::db() {
    Database& database = connection.database();
    if (!transaction) {
        transaction.emplace(database);
        changesBefore = database.totalChanges();
    }
    return database;
}

void OperationTable::add(std::string name, Handler handler, Lane lane) {
    entries_[std::move(name)] = Entry{std::move(handler), lane};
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

    Impl(std::string hostName, std::filesystem::path file) : host(std::move(hostName)), connection(std::move(file)) {
        protectDatabaseFile(connection.file());
        registerCoreOperations(table);
    }
};

Bridge::Bridge(std::string host, std::filesystem::path databaseFile)
    : impl_(std::make_unique<Impl>(std::move(host), std::move(databaseFile))) {}

Bridge::~Bridge() = default;

namespace {
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace

std::string Bridge::success(std::string_view resultJson) {
    return std::string(R"({"ok":true,"result":)") + std::string(resultJson) + "}";
}

std::string Bridge::failure(std::string_view message) {
    return dump(Json{{"ok", false}, {"error", message}});
}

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

void Bridge::openDatabase() {
    try {
        impl_->connection.database();
    } catch (const std::exception&) {
        // Reported by the operation that next needs the database.
    }
}

std::string Bridge::handle(std::string_view request) {
    Json parsed;
    try {
        parsed = parseJson(request);
    } catch (const Error& e) {
        return failure(std::string("The request is not valid JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // Also where a number is too large for a double (1e400): say so
        // rather than pretend the request had no shape.
        return failure(std::string("The request is not valid JSON: ") + e.what());
    }
    if (!parsed.is_object()) return failure("The request is not a JSON object");
    const auto op = parsed.find("op");
    if (op == parsed.end() || !op->is_string()) return failure("The request names no operation (\"op\" must be a text)");
    static const Json empty = Json::object();
    const auto argsIt = parsed.find("args");
    const Json& args = (argsIt == parsed.end() || argsIt->is_null()) ? empty : *argsIt;
    if (!args.is_object()) return failure("The arguments of " + op->get<std::string>() + " must be an object");
    const auto* entry = impl_->table.find(op->get<std::string>());
    if (!entry) return failure("Unknown operation: " + op->get<std::string>());
    try {
        OperationContext context{impl_->connection, impl_->host, std::nullopt, 0};
        const Args reader(args);
        const Json result = entry->handler(context, reader);
        reader.refuseUnread();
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
