// The template and the import against the workbooks other programs write:
// openpyxl reads the template back and writes a workbook of its own, and
// LibreOffice, started once, saves both again in its own way.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "api/bridge.h"
#include "storage/database.h"
#include "storage/migrations.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using nlohmann::json;

using test::quoted;
using test::run;
using test::Outcome;

// TALLYVANE_EXCHANGE_TESTS must be a string literal, since it joins the next literal; the script
// is run below with check-template, write and same.
const std::string workbooks = std::string("/usr/bin/python3 ") + TALLYVANE_EXCHANGE_TESTS "/workbooks.py";

class WorkbookTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are built before the constructor body, so the bridge is created on invoice.db before
    // that file is migrated and filled.
    Bridge bridge{"browser", dir / "invoice.db"};
    std::int64_t companyId = 0, cableId = 0, routerId = 0;

    WorkbookTest() {
        Database db(dir / "invoice.db");
        migrate(db);
        companyId = db.insert("INSERT INTO companies (name) VALUES ('Shop')");
        const auto product = [&](const char* name, const char* arabic, const char* unit, double price) {
            return db.insert("INSERT INTO products (company_id, name, name_ar, unit, unit_price) VALUES ($1, $2, $3, $4, $5)",
                             {companyId, name, arabic, unit, price});
        };
        // router is inserted first and in lower case, so the template's order, by name ignoring
        // case, puts Cable first, as the check below expects.
        routerId = product("router", "راوتر", "pc", 99.5);
        cableId = product("Cable", "كابل", "m", 1500);
    }

    // Sends op and args as JSON text through bridge.handle; a reply without ok is recorded as a
    // failure, but its result is still returned.
    json result(const std::string& op, const json& args) {
        const json answer = json::parse(bridge.handle(json{{"op", op}, {"args", args}}.dump()));
        EXPECT_TRUE(answer["ok"]) << op << ": " << answer.dump();
        return answer["result"];
    }
    json importFile(const std::filesystem::path& path) {
        return result("importItems", {{"companyId", companyId}, {"fileName", path.filename()}, {"path", path}});
    }
    // These are the expected items of features.xlsx. Row 4 keeps its own price 1250.5 over
    // router's 99.5, row 5 gives nothing, row 7 reads a boolean cell as the text TRUE, and only
    // the gap row's formula price differs between writers.
    json featureItems(double gapRowPrice) {
        return json::array({
            {{"row", 3}, {"productId", cableId}, {"description", "Cable"}, {"descriptionArabic", "كابل"}, {"quantity", 2.0}, {"unitPrice", 1500.0}, {"matchedProduct", true}},
            {{"row", 4}, {"productId", routerId}, {"description", "Router"}, {"descriptionArabic", "راوتر"}, {"quantity", 3.0}, {"unitPrice", 1250.5}, {"matchedProduct", true}},
            {{"row", 6}, {"productId", nullptr}, {"description", "Gap row"}, {"descriptionArabic", ""}, {"quantity", 4.0}, {"unitPrice", gapRowPrice}, {"matchedProduct", false}},
            {{"row", 7}, {"productId", nullptr}, {"description", "Boolean"}, {"descriptionArabic", "TRUE"}, {"quantity", 1.0}, {"unitPrice", 0.0}, {"matchedProduct", false}},
        });
    }
};

TEST_F(WorkbookTest, TheTemplateReadsBackWithItsSheetsStylesWidthsPanesAndNumericPrices) {
    const auto path = dir / "template.xlsx";
    // With a path, the workbook is written there and the result is null.
    EXPECT_TRUE(result("itemTemplate", {{"companyId", companyId}, {"path", path}}).is_null());
    const Outcome check = run(workbooks + " check-template " + quoted(path));
    EXPECT_EQ(check.status, 0) << check.output;
    // The products in the order of the product list, by name ignoring case.
    EXPECT_EQ(check.output, "Cable\tكابل\tm\t1500\nrouter\tراوتر\tpc\t99.5\n");
    // Imported unchanged, its Items sheet holds only the header.
    EXPECT_EQ(importFile(path), (json{{"items", json::array()}, {"errors", json::array()}, {"notices", json::array()}}));

    // Without a path the same workbook comes back as base64.
    const std::string base64 = result("itemTemplate", {{"companyId", companyId}})["base64"];
    EXPECT_TRUE(base64.starts_with("UEsDB"));  // "PK\3\4"
}

TEST_F(WorkbookTest, AWorkbookWrittenByOpenpyxlImportsFromItsItemsSheet) {
    const Outcome written = run(workbooks + " write " + quoted(dir.path()));
    ASSERT_EQ(written.status, 0) << written.output;
    // openpyxl stores no value for a formula: the gap row's price is unknown, not 0.
    json items = featureItems(0);
    // Index 2 is the gap row, row 6, which appears instead as a noValue error.
    items.erase(2);
    EXPECT_EQ(importFile(dir / "features.xlsx"),
              (json{{"items", items},
                    {"errors", json::array({{{"row", 6}, {"reason", "noValue"}}})},
                    {"notices", json::array()}}));
}

TEST_F(WorkbookTest, LibreOfficeSavesTheTemplateWithoutLossAndItsOwnWorkbookImports) {
    ASSERT_EQ(run(workbooks + " write " + quoted(dir.path())).status, 0);
    result("itemTemplate", {{"companyId", companyId}, {"path", dir / "template.xlsx"}});
    const auto converted = dir / "libreoffice";
    // A profile folder inside dir keeps the conversion apart from any profile of the user; one
    // call converts both workbooks into converted.
    const Outcome conversion =
        run("soffice --headless --norestore -env:UserInstallation=file://" + (dir / "profile").string() +
            " --convert-to xlsx --outdir " + quoted(converted) + " " + quoted(dir / "template.xlsx") + " " +
            quoted(dir / "features.xlsx"));
    // The conversion's output is shown when the converted workbook is missing.
    ASSERT_TRUE(std::filesystem::exists(converted / "features.xlsx")) << conversion.output;

    // Compares the template before and after the conversion.
    const Outcome same = run(workbooks + " same " + quoted(dir / "template.xlsx") + " " + quoted(converted / "template.xlsx"));
    EXPECT_EQ(same.status, 0) << same.output;
    // LibreOffice stores shared strings and the formula's computed value.
    EXPECT_EQ(importFile(converted / "features.xlsx"),
              (json{{"items", featureItems(10)}, {"errors", json::array()}, {"notices", json::array()}}));
}

TEST_F(WorkbookTest, CsvFilesImportWithTheirOwnDelimiterQuotesAndDigits) {
    const auto path = dir / "items.CSV";
    // The file has a UTF-8 mark, semicolons, a quoted semicolon with doubled quotes, an
    // Arabic-Indic 2 and "1,5", which reads 15 as in the number tests. Row 3's empty quantity and
    // price become 1 and 0, and its quoted line break stays.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF" "Description;Qty;Price\r\n"
                                             "\"Cable; \"\"thick\"\"\";٢;1,5\r\n"
                                             "\"Two\nlines\";;\r\n";
    EXPECT_EQ(importFile(path), json::parse(R"({"items":[
        {"row":2,"productId":null,"description":"Cable; \"thick\"","descriptionArabic":"","quantity":2.0,"unitPrice":15.0,"matchedProduct":false},
        {"row":3,"productId":null,"description":"Two\nlines","descriptionArabic":"","quantity":1.0,"unitPrice":0.0,"matchedProduct":false}
    ],"errors":[],"notices":[]})"));
}

}  // namespace
}  // namespace tallyvane
