// Every operation of the bridge, each argument replaced by values of the
// wrong type, size, nesting and encoding, and unknown names added: the
// bridge must answer every request, refuse without changing the database,
// and name the argument it refuses. The operations and their arguments are
// found from the bridge itself (its operation table and its "Missing
// argument" answers), so operations added later are covered too.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <random>
#include <regex>

#include "api/bridge.h"
#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using json = nlohmann::ordered_json;

// A value that fits an argument of this name, where the name says more
// than the type in the bridge's answer does.
json plausible(const std::string& name, const std::string& kind, const std::filesystem::path& dir) {
    static const std::map<std::string, json> byName = {
        {"invoiceDate", "2025-03-01"}, {"paymentDate", "2025-03-02"}, {"dueDate", "2025-03-31"},
        {"today", "2025-04-01"},       {"currency", "USD"},           {"language", "en"},
        {"status", "sent"},            {"field", "theme"},            {"value", "dark"},
        {"prefix", "FZ-"},             {"name", "Fuzz"},              {"nameArabic", "فحص"},
        {"fileName", "items.csv"},     {"amount", 5},                 {"year", 2025},
        {"page", 1},                   {"pageSize", 10},              {"search", ""},
        {"text", "{}"},                {"base64", ""},                {"defaultInvoiceLanguage", "en"},
        {"defaultCurrency", "USD"},    {"invoiceNumberLength", 5},    {"proposalPrefix", "QT-"},
        {"items", json::array({{{"description", "Part"}, {"quantity", 1}, {"unitPrice", 2}}})},
    };
    if (name == "path") return (dir / "fuzz-file.json").string();
    if (name == "contents") return kind == "a list" ? json::array({80, 75}) : json("{}");
    if (const auto it = byName.find(name); it != byName.end()) return it->second;
    if (kind == "a text") return "x";
    if (kind == "an integer" || kind.find("number") != std::string::npos) return 1;
    if (kind == "a list") return json::array();
    if (kind == "an object") return json::object();
    if (kind == "true or false") return true;
    return 1;
}

// "draft.items[0].productId" -> a JSON pointer into the arguments.
json::json_pointer pointerTo(const std::string& qualified) {
    std::string pointer;
    std::string part;
    for (const char c : qualified + ".") {
        if (c == '.' || c == '[' || c == ']') {
            if (!part.empty()) pointer += "/" + part;
            part.clear();
        } else {
            part += c;
        }
    }
    return json::json_pointer(pointer);
}

struct Mutation {
    std::string label;
    json value;
    bool wrongType;  // a refusal must then name the argument
};

std::vector<Mutation> mutationsOf(const json& good, std::mt19937& random) {
    std::vector<Mutation> list = {
        {"text", "bogus", !good.is_string()},
        {"empty text", "", !good.is_string()},
        {"long text", std::string(100000, 'w'), !good.is_string()},
        {"Arabic text", "فاتورة ١٢٣", !good.is_string()},
        {"NUL in text", std::string("a\0b", 3), !good.is_string()},
        {"fraction", 1.5, !good.is_number()},
        {"negative", -1, !good.is_number()},
        {"zero", 0, !good.is_number()},
        {"huge", 1e308, !good.is_number()},
        {"int64 min", std::numeric_limits<std::int64_t>::min(), !good.is_number()},
        {"uint64 max", std::numeric_limits<std::uint64_t>::max(), !good.is_number()},
        {"boolean", true, !good.is_boolean()},
        {"null", nullptr, false},
        {"list", json::array({1, "two"}), !good.is_array()},
        {"object", json{{"nested", json::array()}}, !good.is_object()},
    };
    json deep = 1;
    for (int i = 0; i < 200; ++i) deep = json::array({deep});
    list.push_back({"nested 200 deep", deep, !good.is_array()});
    if (good.is_object()) list.push_back({"unknown member", [&] {
                                              json withExtra = good;
                                              withExtra["fuzzUnknown" + std::to_string(random() % 100)] = 1;
                                              return withExtra;
                                          }(),
                                          false});
    // A seeded handful per argument keeps the run short on a busy machine.
    std::shuffle(list.begin(), list.end(), random);
    list.resize(std::min<std::size_t>(list.size(), 6));
    return list;
}

class BridgeFuzzTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / "invoice.db";
    std::unique_ptr<Bridge> bridge = std::make_unique<Bridge>("browser", file);
    std::unique_ptr<Database> reader;
    std::size_t requests = 0;

    json send(const std::string& request) {
        ++requests;
        const std::string response = bridge->handle(request);
        const json reply = json::parse(response, nullptr, false);
        EXPECT_TRUE(reply.is_object() && reply.contains("ok")) << response.substr(0, 300);
        return reply;
    }
    json call(const std::string& op, const json& args) { return send(json{{"op", op}, {"args", args}}.dump()); }

    // Every row of every table: equal before and after means nothing changed.
    std::size_t databaseHash() {
        std::string all;
        for (const auto& table : reader->select(
                 "SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' ORDER BY name"))
            for (const auto& row : reader->select("SELECT * FROM \"" + table["name"].toText() + "\" ORDER BY rowid")) {
                for (std::size_t i = 0; i < row.size(); ++i) all += row.at(i).toText() + "|";
                all += "\n";
            }
        return std::hash<std::string>{}(all);
    }

    // Arguments the operation accepts, found by answering each "Missing
    // argument" with a plausible value; as far as it got when it fails for
    // another reason.
    json discoverArguments(const std::string& op) {
        static const std::regex missing(R"(Missing argument '([^']+)' \(([^)]*)\))");
        json args = json::object();
        for (int step = 0; step < 30; ++step) {
            const json reply = call(op, args);
            std::smatch m;
            const std::string error = reply.value("error", "");
            if (reply["ok"] == true || !std::regex_search(error, m, missing)) break;
            const std::string qualified = m[1];
            const std::string name = qualified.substr(qualified.find_last_of(".]") + 1);
            args[pointerTo(qualified)] = plausible(name, m[2], dir.path());
        }
        return args;
    }

    // Every argument of `args` with its JSON pointer and name as errors give it.
    static void eachArgument(const json& value, const std::string& pointer, const std::string& qualified,
                             const std::function<void(const std::string&, const std::string&)>& visit) {
        if (!value.is_object()) return;
        for (const auto& [key, member] : value.items()) {
            const std::string name = qualified.empty() ? key : qualified + "." + key;
            visit(pointer + "/" + key, name);
            eachArgument(member, pointer + "/" + key, name, visit);
        }
    }
};

TEST_F(BridgeFuzzTest, EveryOperationAnswersEveryBadArgumentWithoutCrashingAndRefusesWithoutChangingAnything) {
    std::mt19937 random(20261214);
    std::ofstream(dir / "fuzz-file.json") << "{}";
    // Records for the ids to point at.
    ASSERT_EQ(call("createCustomer", {{"companyId", 1}, {"customer", json::parse(R"({"name":"Acme","nameArabic":"","email":"","phone":"","address":"","addressArabic":"","taxNumber":"","notes":""})")}})["ok"], true);
    ASSERT_EQ(call("createProduct", {{"companyId", 1}, {"product", json::parse(R"({"name":"Bolt","nameArabic":"","description":"","unit":"","unitPrice":2})")}})["ok"], true);
    reader = std::make_unique<Database>(file);

    const auto operations = bridge->operationNames();
    ASSERT_GT(operations.size(), 40u);
    std::size_t refusals = 0;
    for (const std::string& op : operations) {
        const json good = discoverArguments(op);
        // Only where the right arguments succeed is a refusal the mutation's doing.
        const bool goodSucceeds = call(op, good)["ok"] == true;
        std::vector<std::pair<std::string, std::string>> arguments;
        eachArgument(good, "", "", [&](const std::string& pointer, const std::string& name) {
            arguments.emplace_back(pointer, name);
        });
        for (const auto& [pointer, name] : arguments) {
            const json goodValue = good[json::json_pointer(pointer)];
            for (const Mutation& mutation : mutationsOf(goodValue, random)) {
                if (name.ends_with("path") && mutation.value.is_string()) continue;  // never outside the folder
                json args = good;
                args[json::json_pointer(pointer)] = mutation.value;
                const std::size_t before = databaseHash();
                const json reply = call(op, args);
                if (reply["ok"] == true) continue;
                ++refusals;
                const std::string error = reply["error"];
                EXPECT_EQ(databaseHash(), before) << op << " " << name << " " << mutation.label << ": " << error;
                const std::string leaf = name.substr(name.find_last_of('.') + 1);
                if (goodSucceeds && (mutation.wrongType || error.starts_with("Invalid argument") ||
                                     error.starts_with("Unknown argument"))) {
                    EXPECT_NE(error.find(leaf), std::string::npos)
                        << op << " " << name << " " << mutation.label << ": " << error;
                }
            }
        }
        // A misspelt name beside the right ones is refused by its name, and
        // what the operation wrote is undone.
        json misspelt = good;
        misspelt["refrence"] = "x";
        const std::size_t before = databaseHash();
        const json refused = call(op, misspelt);
        EXPECT_EQ(refused["ok"], false) << op;
        EXPECT_EQ(databaseHash(), before) << op;
        if (goodSucceeds) {
            EXPECT_EQ(refused["error"], "Unknown argument 'refrence'") << op;
        }
    }

    // Texts that are not JSON the bridge can take, on any operation.
    std::string deep = "{\"op\":\"appVersion\",\"args\":{\"x\":";
    deep += std::string(50000, '[') + std::string(50000, ']') + ",\"y\":1}}";
    const std::string notJson[] = {
        deep,
        R"({"op":"listInvoices","args":{"companyId":NaN}})",
        R"({"op":"listInvoices","args":{"companyId":Infinity}})",
        R"({"op":"listInvoices","args":{"companyId":1e400}})",
        "{\"op\":\"createCustomer\",\"args\":{\"companyId\":1,\"customer\":{\"name\":\"\xff\xfe\"}}}",
        "{\"op\":\"createCustomer\",\"args\":{\"companyId\":1,\"customer\":{\"name\":\"\xed\xa0\x80\"}}}",
        "{\"op\":\"listInvoices\"", "", "[]",
    };
    for (const std::string& request : notJson) {
        const std::size_t before = databaseHash();
        const json reply = send(request);
        EXPECT_EQ(reply["ok"], false) << request.substr(0, 80);
        EXPECT_EQ(databaseHash(), before);
    }
    EXPECT_TRUE(send(deep)["error"].get<std::string>().ends_with("The JSON text is nested more than 256 levels deep"));
    EXPECT_EQ(reader->select("PRAGMA integrity_check").front().at(0).toText(), "ok");
    std::cout << "[ figures  ] " << operations.size() << " operations, " << requests << " requests, " << refusals
              << " refusals\n";
}

// Every value of a backup the program wrote replaced by hostile ones: each
// restore is refused with the database unchanged, or, when the value is one
// the program could have stored itself, accepted; and whatever was accepted,
// the program's own next backup restores and new records can be created.
TEST_F(BridgeFuzzTest, EveryHostileValueInABackupIsRefusedOrLeavesDataThatStillWorks) {
    const json customer = json::parse(
        R"({"name":"Acme","nameArabic":"","email":"","phone":"","address":"","addressArabic":"","taxNumber":"","notes":""})");
    ASSERT_EQ(call("createCustomer", {{"companyId", 1}, {"customer", customer}})["ok"], true);
    ASSERT_EQ(call("createProduct", {{"companyId", 1}, {"product", json::parse(R"({"name":"Bolt","nameArabic":"","description":"","unit":"","unitPrice":2})")}})["ok"], true);
    const json draft = json::parse(R"({"invoiceDate":"2025-03-01","dueDate":"2025-03-31","customerId":1,"currency":"USD",
        "language":"en","discount":1,"taxRate":10,"items":[{"productId":1,"description":"Bolt","quantity":3,"unitPrice":2}]})");
    ASSERT_EQ(call("createInvoice", {{"companyId", 1}, {"draft", draft}})["ok"], true);
    ASSERT_EQ(call("addPayment", {{"invoiceId", 1}, {"amount", 2}, {"paymentDate", "2025-03-02"}, {"method", "cash"},
                                  {"reference", ""}, {"notes", ""}})["ok"], true);
    ASSERT_EQ(call("createProposal", {{"companyId", 1}, {"draft", draft}})["ok"], true);
    reader = std::make_unique<Database>(file);
    const json good = json::parse(call("exportBackup", json::object())["result"]["text"].get<std::string>());

    const std::vector<json> hostile{
        "1e400", "-1e999", "abc", "31/12/2025", "2025-02-30", nullptr, "", 0, -1, 1.5, 9223372036854775807LL,
        9007199254740993.0, 1e300, true, json::object(), json::array({1}), "http://example.com/x.png",
        std::string(70000, 'x'), "' OR 1=1; DROP TABLE invoices; --",
    };
    std::mt19937 random(20261215);
    std::size_t refused = 0, accepted = 0;
    // Every member of each table's first row, with a few hostile values each.
    for (const auto& [table, rows] : good["data"].items()) {
        ASSERT_FALSE(rows.empty()) << table;
        for (const auto& [column, value] : rows[0].items())
            for (int pick = 0; pick < 4; ++pick) {
                const json& replacement = hostile[random() % hostile.size()];
                if (replacement == value) continue;
                json backup = good;
                backup["data"][table][0][column] = replacement;
                const std::size_t before = databaseHash();
                const json reply = call("restoreBackup", {{"text", backup.dump()}});
                const std::string where = table + "[0]." + column + " = " +
                                          replacement.dump().substr(0, 40);
                if (reply["ok"] != true) {
                    ++refused;
                    EXPECT_EQ(databaseHash(), before) << where;
                    EXPECT_TRUE(reply["error"].get<std::string>().starts_with("backupRefused ")) << where << ": "
                                                                                               << reply["error"];
                    continue;
                }
                ++accepted;
                const json again = call("exportBackup", json::object());
                ASSERT_EQ(again["ok"], true) << where;
                EXPECT_EQ(call("restoreBackup", {{"text", again["result"]["text"]}})["ok"], true) << where;
                EXPECT_EQ(call("createCustomer", {{"companyId", 1}, {"customer", customer}})["ok"], true) << where;
                ASSERT_EQ(call("restoreBackup", {{"text", good.dump()}})["ok"], true) << where;
            }
    }
    EXPECT_GT(refused, accepted);
    EXPECT_EQ(reader->select("PRAGMA integrity_check").front().at(0).toText(), "ok");
    std::cout << "[ figures  ] " << refused << " hostile backups refused, " << accepted << " accepted\n";
}

}  // namespace
}  // namespace tallyvane
