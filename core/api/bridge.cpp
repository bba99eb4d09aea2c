#include "api/bridge.h"

#include <nlohmann/json.hpp>

#include "api/operation_table.h"
#include "error.h"
#include "storage/connection.h"
#include "storage/database.h"

namespace tallyvane {

Database& OperationContext::db() { return connection.database(); }

void OperationTable::add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }

const Handler* OperationTable::find(std::string_view name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

struct Bridge::Impl {
    Connection connection;
    OperationContext context;
    OperationTable table;

    Impl(std::string host, std::filesystem::path file) : connection(std::move(file)), context{connection, std::move(host)} {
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
    const Json parsed = Json::parse(request, nullptr, false);
    if (parsed.is_object() && parsed.contains("op") && parsed["op"].is_string()) return parsed["op"].get<std::string>();
    return {};
}

std::string Bridge::handle(std::string_view request) {
    Json parsed;
    try {
        parsed = Json::parse(request);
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
    const Handler* handler = impl_->table.find(op->get<std::string>());
    if (!handler) return failure("Unknown operation: " + op->get<std::string>());
    try {
        return success(dump((*handler)(impl_->context, Args(args))));
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

}  // namespace tallyvane
