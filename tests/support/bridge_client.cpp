/*
 * Sends JSON requests through a Bridge on one file, as the interface does, and reads the same file
 * through a second Database. call and error build the same op/args request and go through send;
 * call expects ok true and error expects ok false, each recording a test failure otherwise and
 * returning null or an empty string.
 */
#include "support/bridge_client.h"

#include <gtest/gtest.h>

#include "api/bridge.h"
#include "storage/database.h"

namespace tallyvane::test {

BridgeClient::BridgeClient(const std::filesystem::path& file)
    : bridge_(std::make_unique<Bridge>("browser", file)) {
    call("listCompanies");  // opens and migrates
    // The second connection is opened only after the first bridge call has opened the file.
    db_ = std::make_unique<Database>(file);
}

BridgeClient::~BridgeClient() = default;

json BridgeClient::send(std::string_view request) { return json::parse(bridge_->handle(request)); }

json BridgeClient::call(std::string_view op, const json& args) {
    const json reply = send(json{{"op", op}, {"args", args}}.dump());
    if (reply["ok"] != true) {
        ADD_FAILURE() << op << " failed: " << reply["error"];
        return nullptr;
    }
    return reply["result"];
}

std::string BridgeClient::error(std::string_view op, const json& args) {
    const json reply = send(json{{"op", op}, {"args", args}}.dump());
    if (reply["ok"] != false) {
        ADD_FAILURE() << op << " succeeded with " << reply["result"].dump().substr(0, 200);
        return {};
    }
    return reply["error"];
}

std::string BridgeClient::snapshot() {
    std::string out;
    for (const auto& table : db_->select(
                 "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' ORDER BY name")) {
        const std::string name = table["name"].toText();
        out += "[" + name + "]\n";
        for (const auto& row : db_->select("SELECT * FROM \"" + name + "\" ORDER BY rowid")) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                const Value& v = row.at(i);
                // The type tag keeps an integer 1 (i:1|) apart from the text "1" (t:1|); anything
                // not real or integer gets t:.
                out += v.isNull() ? "NULL" : (v.isReal() ? "r:" : v.isInteger() ? "i:" : "t:") + v.toText();
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

}  // namespace tallyvane::test
