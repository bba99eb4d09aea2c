// One exchange operation through the bridge, as the interface calls it, for
// timing from the outside (exchange_bench.sh measures time and peak memory
// of the whole process).
//
// Usage: exchange_bench export DB OUT.json
//        exchange_bench restore DB IN.json
//        exchange_bench import DB FILE          (company 1)
//        exchange_bench accountant DB OUT.xlsx  (company 1, every year)
//        exchange_bench items FILE.xlsx|FILE.csv ROWS   writes an item list
#include <xlsxwriter.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "api/bridge.h"

namespace {

int call(const std::string& db, const std::string& op, const nlohmann::json& args) {
    tallyvane::Bridge bridge("browser", db);
    const auto answer = nlohmann::json::parse(bridge.handle(nlohmann::json{{"op", op}, {"args", args}}.dump()));
    if (!answer["ok"]) {
        std::cerr << op << ": " << answer["error"] << "\n";
        return 1;
    }
    if (op == "importItems")
        std::cout << "items " << answer["result"]["items"].size() << ", errors " << answer["result"]["errors"].size() << "\n";
    return 0;
}

// An item list of `rows` lines after a header, the kind a user fills in.
int writeItems(const std::string& path, int rows) {
    const bool csv = path.size() > 4 && path.substr(path.size() - 4) == ".csv";
    if (csv) {
        std::ofstream out(path);
        out << "Description,Description (Arabic),Quantity,Unit Price\n";
        for (int r = 1; r <= rows; ++r)
            out << "\"Item " << r << ", grade A\",بند " << r << "," << (r % 7 + 1) << "," << (r % 100) * 12.5 << "\n";
        return out ? 0 : 1;
    }
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Items");
    const char* headers[] = {"Description (English) / الوصف بالإنجليزية", "Description (Arabic) / الوصف بالعربية",
                             "Quantity / الكمية", "Unit Price / سعر الوحدة"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(sheet, 0, c, headers[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_string(sheet, r, 0, ("Item " + std::to_string(r) + ", grade A").c_str(), nullptr);
        worksheet_write_string(sheet, r, 1, ("بند " + std::to_string(r)).c_str(), nullptr);
        worksheet_write_number(sheet, r, 2, r % 7 + 1, nullptr);
        worksheet_write_number(sheet, r, 3, (r % 100) * 12.5, nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 4 && mode == "export") return call(argv[2], "exportBackup", {{"path", argv[3]}});
    if (argc == 4 && mode == "restore") return call(argv[2], "restoreBackup", {{"path", argv[3]}});
    if (argc == 4 && mode == "import")
        return call(argv[2], "importItems", {{"companyId", 1}, {"fileName", argv[3]}, {"path", argv[3]}});
    if (argc == 4 && mode == "accountant") return call(argv[2], "exportInvoicesWorkbook", {{"companyId", 1}, {"path", argv[3]}});
    if (argc == 4 && mode == "items") return writeItems(argv[2], std::stoi(argv[3]));
    std::cerr << "usage: exchange_bench export|restore DB FILE.json | import DB FILE | accountant DB OUT.xlsx | items FILE ROWS\n";
    return 2;
}
