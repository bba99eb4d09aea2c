// Companies and settings through the bridge, on a real database file.
#include <gtest/gtest.h>

#include <tuple>

#include "storage/database.h"
#include "support/bridge_client.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using test::json;

// Each test gets a new temporary directory with a bridge client on invoice.db inside it. The tests
// expect a company with id 1 and prefix INV- to be present from the start.
class CompaniesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::BridgeClient client{dir / "invoice.db"};

    // Inserts a row directly with bound parameters, bypassing the bridge, and returns the new id.
    std::int64_t addCompany(const std::string& name, const std::string& prefix) {
        return client.db().insert("INSERT INTO companies (name, invoice_prefix) VALUES ($1, $2)", {name, prefix});
    }
    json profile(std::int64_t id) { return client.call("getCompanyProfile", {{"companyId", id}}); }
    // The column name is pasted into the SQL text, so only fixed literal names are passed. The
    // value is read back as text.
    std::string column(const char* column, std::int64_t id) {
        return client.db().select(std::string("SELECT ") + column + " AS v FROM companies WHERE id = $1", {id})
            .front()["v"].toText();
    }
};

TEST_F(CompaniesTest, UpdateWritesOnlyTheGivenFieldsAsTyped) {
    const json design = {{"paperSize", "A5"}, {"accentColor", "#123456"}};
    client.call("updateCompany", {{"companyId", 1},
                                  {"fields",
                                   {{"companyName", "  Acme  "},
                                    {"defaultTaxRate", 12.5},
                                    {"invoiceNumberLength", 7},
                                    {"invoiceDesign", design},
                                    {"phone", nullptr}}}});
    // Fields that were not given keep their stored values, such as prefix INV- and 30 due days,
    // and a null phone counts as not given.
    const json p = profile(1);
    EXPECT_EQ(p["companyName"], "  Acme  ");  // profile fields keep their spaces
    EXPECT_EQ(p["defaultTaxRate"], 12.5);
    EXPECT_EQ(p["invoiceNumberLength"], 7);
    EXPECT_EQ(p["invoiceDesign"]["paperSize"], "A5");
    EXPECT_EQ(p["invoiceDesign"]["accentColor"], "#123456");
    EXPECT_EQ(json::parse(column("invoice_design", 1)), design);  // stored as its JSON text
    EXPECT_EQ(p["invoicePrefix"], "INV-");
    EXPECT_EQ(p["defaultDueDays"], 30);
    // The profile has exactly 24 keys.
    EXPECT_EQ(p.size(), 24u);
}

TEST_F(CompaniesTest, UpdateWithNoGivenValuesWritesNothing) {
    // The timestamp is set to a fixed value so that any write shows up in the snapshot. An empty
    // fields object and all-null fields must both leave the snapshot unchanged, while one real
    // field changes updated_at.
    client.db().execute("UPDATE companies SET updated_at = '2000-01-01 00:00:00'");
    const std::string before = client.snapshot();
    client.call("updateCompany", {{"companyId", 1}, {"fields", json::object()}});
    client.call("updateCompany", {{"companyId", 1}, {"fields", {{"companyName", nullptr}, {"logo", nullptr}}}});
    EXPECT_EQ(client.snapshot(), before);
    client.call("updateCompany", {{"companyId", 1}, {"fields", {{"tagline", "x"}}}});
    EXPECT_NE(column("updated_at", 1), "2000-01-01 00:00:00");
}

TEST_F(CompaniesTest, APrefixIsInUseWhenAnotherCompanyHasItIgnoringAsciiCaseAndSpaces) {
    const auto second = addCompany("Second", "SC-");
    struct Case {
        const char* prefix;
        std::int64_t company;
        bool free;
    } cases[] = {
        {"inv-", 1, true},      // its own prefix in another case
        {"inv-", second, false},
        {"  INV-  ", second, false},
        {"sc-", 1, false},
        {"SC", 1, true},
        {"NEW-", 1, true},
    };
    // After each case both prefixes are reset to INV- and SC-, so the cases do not affect one
    // another.
    for (const auto& c : cases) {
        const json args = {{"companyId", c.company}, {"fields", {{"invoicePrefix", c.prefix}}}};
        // "inv-" is free for company 1 because only other companies count. "  INV-  " is taken for
        // the second company because spaces and ASCII case are ignored. "SC" is free because the
        // dash is part of the prefix.
        if (c.free) {
            client.call("updateCompany", args);
            // A free prefix is stored exactly as typed, case included.
            EXPECT_EQ(column("invoice_prefix", c.company), c.prefix);
        } else {
            const std::string before = client.snapshot();
            EXPECT_EQ(client.error("updateCompany", args), "prefixInUse") << c.prefix;
            EXPECT_EQ(client.snapshot(), before);
        }
        client.db().execute("UPDATE companies SET invoice_prefix = CASE id WHEN 1 THEN 'INV-' ELSE 'SC-' END");
    }
    // Only ASCII letters are folded, as the engine's lower() does.
    client.call("updateCompany", {{"companyId", second}, {"fields", {{"invoicePrefix", "Ä-"}}}});
    client.call("ensurePrefixFree", {{"prefix", "ä-"}});
    EXPECT_EQ(client.error("ensurePrefixFree", {{"prefix", "Ä-"}, {"excludeId", 1}}), "prefixInUse");
    EXPECT_EQ(client.call("ensurePrefixFree", {{"prefix", "Ä-"}, {"excludeId", second}}), nullptr);
}

TEST_F(CompaniesTest, UpdateRefusesBadFieldsBeforeWritingAnything) {
    struct Case {
        json fields;
        const char* error;
    } cases[] = {
        {{{"companyName", "ok"}, {"colour", "red"}}, "Unknown argument 'fields.colour'"},
        {{{"name", "x"}}, "Unknown argument 'fields.name'"},
        {{{"invoice_prefix = 'x', name", "y"}}, "Unknown argument 'fields.invoice_prefix = 'x', name'"},
        {{{"language", "ar"}}, "Invalid argument 'fields.language': not a company field"},
        {{{"companyName", 5}}, "Invalid argument 'fields.companyName': expected a text"},
        {{{"invoiceNumberLength", "7"}}, "Invalid argument 'fields.invoiceNumberLength': expected an integer"},
        {{{"invoiceNumberLength", 2.5}}, "Invalid argument 'fields.invoiceNumberLength': expected an integer"},
        {{{"nextInvoiceNumber", 18446744073709551615ull}},
         "Invalid argument 'fields.nextInvoiceNumber': expected an integer"},
        {{{"defaultTaxRate", "NaN"}}, "Invalid argument 'fields.defaultTaxRate': expected a finite number"},
        {{{"defaultTaxRate", true}}, "Invalid argument 'fields.defaultTaxRate': expected a finite number"},
        {{{"invoiceDesign", "{\"paperSize\":\"A5\"}"}}, "Invalid argument 'fields.invoiceDesign': expected an object"},
        {{{"companyName", "fine"}, {"invoicePrefix", 1}}, "Invalid argument 'fields.invoicePrefix': expected a text"},
        {{{"defaultInvoiceLanguage", "fr"}},
         "Invalid argument 'fields.defaultInvoiceLanguage': expected en, ar or bilingual"},
    };
    // Each case mixes a valid field with a bad one or names a wrong key. The snapshot comparison
    // at the end shows that no case wrote anything, including the valid field beside a bad one.
    const std::string before = client.snapshot();
    for (const auto& c : cases)
        EXPECT_EQ(client.error("updateCompany", {{"companyId", 1}, {"fields", c.fields}}), c.error) << c.fields.dump();
    // The company id must be a JSON integer. The text "1" is refused.
    EXPECT_EQ(client.error("updateCompany", {{"companyId", "1"}, {"fields", json::object()}}),
              "Invalid argument 'companyId': expected an integer");
    EXPECT_EQ(client.error("updateCompany", {{"companyId", 1}}), "Missing argument 'fields' (an object)");
    EXPECT_EQ(client.error("updateCompany", {{"companyId", 1}, {"fields", json::object()}, {"force", true}}),
              "Unknown argument 'force'");
    // An unknown company is reported as a bad companyId only here, where a prefix is given.
    EXPECT_EQ(client.error("updateCompany", {{"companyId", 999}, {"fields", {{"invoicePrefix", "INV-"}}}}),
              "Invalid argument 'companyId': no company 999");
    // saveSetting checks enumerated values: theme takes light or dark, and language takes en or
    // ar.
    for (const auto& [field, value, expected] :
         {std::tuple{"theme", "blue", "light or dark"}, std::tuple{"language", "fr", "en or ar"}})
        EXPECT_EQ(client.error("saveSetting", {{"field", field}, {"value", value}}),
                  std::string("Invalid argument 'value': expected ") + expected);
    EXPECT_EQ(client.snapshot(), before);
}

TEST_F(CompaniesTest, NumbersBeyondADoubleOrNotJsonAreRefusedWithoutAnyChange) {
    const std::string before = client.snapshot();
    // The parser refuses numbers that would overflow to infinity, and NaN is not JSON.
    for (const char* number : {"1e400", "-1e400", "NaN", "Infinity"}) {
        // These requests are built as raw text because the JSON library cannot produce such
        // numbers. The reply must carry ok false and a non-empty error.
        const std::string request =
            std::string(R"({"op":"updateCompany","args":{"companyId":1,"fields":{"defaultTaxRate":)") + number + "}}}";
        const json reply = client.send(request);
        EXPECT_EQ(reply["ok"], false) << number;
        EXPECT_FALSE(reply["error"].get<std::string>().empty());
    }
    EXPECT_EQ(client.snapshot(), before);
}

TEST_F(CompaniesTest, HostileTextsAreStoredVerbatim) {
    const std::string injection = "'); DROP TABLE companies;--";
    const std::string huge(1 << 20, 'x');
    // The explicit length of 6 keeps the embedded NUL, so the text holds a NUL, a quote, a
    // backslash and a newline.
    const std::string control = std::string("a\0b\"\\\n", 6);
    client.call("updateCompany",
                {{"companyId", 1}, {"fields", {{"companyName", injection}, {"address", huge}, {"phone", control}}}});
    const json p = profile(1);
    EXPECT_EQ(p["companyName"], injection);
    EXPECT_EQ(p["address"], huge);
    EXPECT_EQ(p["phone"], control);
    // A single listed company shows the companies table still exists after the injection text was
    // stored.
    EXPECT_EQ(client.call("listCompanies").size(), 1u);
    // createCompany takes the injection text as both name and prefix. The check below then finds
    // the same prefix, differing only in ASCII case, taken.
    const auto id = client.call("createCompany", {{"name", injection},
                                                  {"nameArabic", huge},
                                                  {"prefix", injection},
                                                  {"settings", client.call("loadSettings")}});
    EXPECT_EQ(profile(id)["companyName"], injection);
    EXPECT_EQ(profile(id)["companyNameArabic"], huge);
    EXPECT_EQ(client.error("ensurePrefixFree", {{"prefix", "'); drop table COMPANIES;--"}}), "prefixInUse");
}

TEST_F(CompaniesTest, ANewCompanyCopiesTheActiveCompanysDefaultsButNotItsIdentity) {
    // Company 1 is given both identity fields (name, address, notes, counters) and defaults before
    // a new company copies from it.
    client.call("updateCompany",
                {{"companyId", 1},
                 {"fields",
                  {{"companyName", "Old"}, {"address", "Street 1"}, {"defaultNotes", "Thanks"},
                   {"nextInvoiceNumber", 42}, {"nextProposalNumber", 9}, {"defaultCurrency", "USD"},
                   {"defaultInvoiceLanguage", "bilingual"}, {"defaultTaxRate", 15}, {"defaultDueDays", 14},
                   {"invoiceNumberLength", 3}, {"proposalPrefix", "PR-"}, {"defaultValidityDays", 10},
                   {"invoiceDesign", {{"paperSize", "A5"}}}}}});
    json settings = client.call("loadSettings");
    const json active = profile(1);
    // The settings passed to createCompany are loadSettings overlaid with every field of the
    // active profile.
    for (const auto& [field, value] : active.items()) settings[field] = value;

    const auto id = client.call("createCompany",
                                {{"name", "  New Co "}, {"nameArabic", " جديدة "}, {"prefix", " NC- "}, {"settings", settings}});
    const json p = profile(id);
    // Unlike updateCompany, createCompany trims surrounding spaces from the names and the prefix.
    EXPECT_EQ(p["companyName"], "New Co");
    EXPECT_EQ(p["companyNameArabic"], "جديدة");
    EXPECT_EQ(p["invoicePrefix"], "NC-");
    for (const char* copied : {"defaultCurrency", "defaultInvoiceLanguage", "defaultTaxRate", "defaultDueDays",
                               "invoiceNumberLength", "proposalPrefix", "defaultValidityDays"})
        EXPECT_EQ(p[copied], settings[copied]) << copied;
    // The design too, except that a new company states its totals in words.
    EXPECT_EQ(settings["invoiceDesign"]["showAmountInWords"], false);
    json design = settings["invoiceDesign"];
    design["showAmountInWords"] = true;
    EXPECT_EQ(p["invoiceDesign"], design);
    // Identity is not copied: address and notes are empty and both counters restart at 1.
    EXPECT_EQ(p["address"], "");
    EXPECT_EQ(p["defaultNotes"], "");
    EXPECT_EQ(p["nextInvoiceNumber"], 1);
    EXPECT_EQ(p["nextProposalNumber"], 1);
}

TEST_F(CompaniesTest, CreateRefusesATakenPrefixOrIncompleteSettingsAndWritesNothing) {
    const json settings = client.call("loadSettings");
    json withoutRate = settings;
    withoutRate.erase("defaultTaxRate");
    json withExtra = settings;
    withExtra["dropTables"] = true;
    json infiniteDays = settings;
    infiniteDays["defaultDueDays"] = "Infinity";
    struct Case {
        json args;
        const char* error;
    } cases[] = {
        {{{"name", "B"}, {"nameArabic", ""}, {"prefix", " inv- "}, {"settings", settings}}, "prefixInUse"},
        {{{"name", "B"}, {"nameArabic", ""}, {"prefix", "B-"}, {"settings", withoutRate}},
         "Missing argument 'settings.defaultTaxRate' (a number)"},
        {{{"name", "B"}, {"nameArabic", ""}, {"prefix", "B-"}, {"settings", withExtra}},
         "Unknown argument 'settings.dropTables'"},
        {{{"name", "B"}, {"nameArabic", ""}, {"prefix", "B-"}, {"settings", infiniteDays}},
         "Invalid argument 'settings.defaultDueDays': expected an integer"},
        {{{"name", "B"}, {"prefix", "B-"}, {"settings", settings}}, "Missing argument 'nameArabic' (a text)"},
        {{{"name", nullptr}, {"nameArabic", ""}, {"prefix", "B-"}, {"settings", settings}},
         "Missing argument 'name' (a text)"},
    };
    const std::string before = client.snapshot();
    // Among the cases, a null name counts as missing, and " inv- " clashes with INV- once trimmed
    // and folded.
    for (const auto& c : cases) EXPECT_EQ(client.error("createCompany", c.args), c.error);
    EXPECT_EQ(client.snapshot(), before);
}

TEST_F(CompaniesTest, ACompanyIsDeletedOnlyWhenItHasNoRecords) {
    const auto withCustomer = addCompany("Busy", "B-");
    const auto withProduct = addCompany("Stocked", "S-");
    const auto empty = addCompany("Empty", "E-");
    client.db().execute("INSERT INTO customers (name, company_id) VALUES ('c', $1)", {withCustomer});
    client.db().execute("INSERT INTO products (name, company_id) VALUES ('p', $1)", {withProduct});
    const std::string before = client.snapshot();
    // A company that has a customer or a product, and an id with no company, both answer false.
    // None of these calls change the database.
    EXPECT_EQ(client.call("deleteCompany", {{"companyId", withCustomer}}), false);
    EXPECT_EQ(client.call("deleteCompany", {{"companyId", withProduct}}), false);
    EXPECT_EQ(client.call("deleteCompany", {{"companyId", 999}}), false);
    EXPECT_EQ(client.snapshot(), before);
    EXPECT_EQ(client.call("deleteCompany", {{"companyId", empty}}), true);
    EXPECT_EQ(client.call("getCompanyProfile", {{"companyId", empty}}), nullptr);
    // Three companies remain: company 1, Busy and Stocked.
    EXPECT_EQ(client.call("listCompanies").size(), 3u);
}

TEST_F(CompaniesTest, TheActiveCompanyFallsBackToTheFirstAndAnEmptyListKeepsTheRequest) {
    const auto second = addCompany("Second", "SC-");
    json r = client.call("resolveActiveCompany", {{"companyId", second}});
    EXPECT_EQ(r["activeCompanyId"], second);
    EXPECT_EQ(r["profile"]["companyName"], "Second");
    EXPECT_EQ(r["companies"].size(), 2u);
    r = client.call("resolveActiveCompany", {{"companyId", 77}});
    // The unknown id 77 falls back to company 1, the first company.
    EXPECT_EQ(r["activeCompanyId"], 1);
    EXPECT_EQ(r["profile"]["invoicePrefix"], "INV-");
    client.db().execute("DELETE FROM companies");
    r = client.call("resolveActiveCompany", {{"companyId", 77}});
    // With no companies left, the requested id is returned unchanged, with an empty list and a
    // null profile.
    EXPECT_EQ(r, json::parse(R"({"companies":[],"activeCompanyId":77,"profile":null})"));
}

class SettingsTest : public CompaniesTest {
protected:
    std::string stored(const char* key) {
        const auto rows = client.db().select("SELECT value FROM settings WHERE key = $1", {key});
        return rows.empty() ? "<none>" : rows.front()["value"].toText();
    }
};

TEST_F(SettingsTest, GlobalSettingsAreSavedUnderTheirKeysAndReadBack) {
    // Setting names are camelCase in the bridge and snake_case as keys in the settings table. An
    // integer value is stored as its text, "3".
    client.call("saveSetting", {{"field", "activeCompanyId"}, {"value", 3}});
    client.call("saveGlobalSettings",
                {{"fields", {{"theme", "dark"}, {"companyName", "ignored"}, {"language", "ar"}, {"logo", nullptr}}}});
    EXPECT_EQ(stored("active_company_id"), "3");
    EXPECT_EQ(stored("theme"), "dark");
    EXPECT_EQ(stored("language"), "ar");
    // A company field passed to saveGlobalSettings is dropped. It reaches neither the settings
    // table nor the company row.
    EXPECT_EQ(stored("company_name"), "<none>");  // company fields belong to the company row
    EXPECT_EQ(profile(1)["companyName"], "");
    const json s = client.call("loadSettings");
    EXPECT_EQ(s["activeCompanyId"], 3);
    EXPECT_EQ(s["theme"], "dark");
    EXPECT_EQ(s["language"], "ar");
}

TEST_F(SettingsTest, BadSettingsAreRefusedAndNothingIsSaved) {
    struct Case {
        const char* op;
        json args;
        const char* error;
    } cases[] = {
        {"saveSetting", {{"field", "colour"}, {"value", "red"}}, "Invalid argument 'field': 'colour' is not a setting"},
        {"saveSetting", {{"field", "companyName"}, {"value", "x"}},
         "Invalid argument 'field': 'companyName' is a company field (use updateCompany)"},
        {"saveSetting", {{"field", "activeCompanyId"}, {"value", "2; DROP TABLE settings"}},
         "Invalid argument 'value': expected an integer"},
        {"saveSetting", {{"field", "theme"}}, "Missing argument 'value' (a text)"},
        {"saveSetting", {{"field", "theme"}, {"value", {{"a", 1}}}}, "Invalid argument 'value': expected a text"},
        {"saveGlobalSettings", {{"fields", {{"theme", "dark"}, {"active_company_id", 2}}}},
         "Unknown argument 'fields.active_company_id'"},
        {"saveGlobalSettings", {{"fields", {{"theme", "dark"}, {"activeCompanyId", 1.5}}}},
         "Invalid argument 'fields.activeCompanyId': expected an integer"},
        {"saveGlobalSettings", {{"fields", json::array()}}, "Invalid argument 'fields': expected an object"},
    };
    const std::string before = client.snapshot();
    // saveGlobalSettings accepts only camelCase names, so the snake_case key is refused as
    // unknown.
    for (const auto& c : cases) EXPECT_EQ(client.error(c.op, c.args), c.error) << c.args.dump();
    EXPECT_EQ(client.snapshot(), before);
}

}  // namespace
}  // namespace tallyvane
