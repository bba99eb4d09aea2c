#pragma once
// Drives operations through the JSON bridge on a database file in a temp
// folder, the way the interface does, and looks at the file directly.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tallyvane {
class Bridge;
class Database;
}  // namespace tallyvane

namespace tallyvane::test {

using json = nlohmann::ordered_json;

class BridgeClient {
public:
    // Opens (creating and migrating) the database at `file`.
    explicit BridgeClient(const std::filesystem::path& file);
    ~BridgeClient();

    // The result of a successful call; records a test failure otherwise.
    json call(std::string_view op, const json& args = json::object());
    // The error text of a failing call; records a test failure when it succeeds.
    std::string error(std::string_view op, const json& args = json::object());
    // The raw response to a request text.
    json send(std::string_view request);

    // A second connection to the same file, for setting up rows and checking them.
    Database& db() { return *db_; }
    // Every row of every table as text, to show that a refused call changed nothing.
    std::string snapshot();

private:
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<Database> db_;
};

}  // namespace tallyvane::test
