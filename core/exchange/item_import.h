#pragma once
// The item import: a spreadsheet's rows turned into invoice or proposal
// lines, each rejected row with its reason and its row number in the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/import_rows.h"
#include "json.h"

namespace tallyvane {

// The four item fields a column can feed.
enum class ImportField { description, descriptionArabic, quantity, unitPrice };
constexpr std::size_t importFieldCount = 4;

// A cell read as a number: the number, nothing (an empty cell), or not a
// number. Text is trimmed, Arabic-Indic digits and the Arabic decimal
// separator become ASCII, commas, Arabic thousands separators and white
// space are removed, and what is left must read -?\d*\.?\d+.
struct NotANumber {};
using ImportNumber = std::variant<std::monostate, double, NotANumber>;
ImportNumber parseImportNumber(const ImportCell& cell);

// The field a header cell names, by the words it contains (English or
// Arabic), or nullopt.
std::optional<ImportField> matchImportHeader(const ImportCell& cell);

// Where data begins and which column feeds each field (nullopt: not read).
struct ImportHeader {
    std::size_t firstDataRow = 0;  // 0-based index into the rows
    std::array<std::optional<std::size_t>, importFieldCount> columns;
};
// The first of the first ten rows naming a description column; without
// one, data from row 1 in the columns A-D.
ImportHeader findImportHeader(const ImportRows& rows);

struct ImportProduct {
    std::int64_t id = 0;
    std::string name, nameArabic;
    double unitPrice = 0;
};

// Items and errors (an ImportResult) from the rows (a row with a formula
// without a saved result in a column read is the error "noValue"), matching descriptions
// against `products` given in the order of the product list.
Json collectImportItems(const ImportRows& rows, const std::vector<ImportProduct>& products);

// A picked file's rows (its first importRowLimit) and what the user must be
// told about how it was read.
struct ImportFile {
    ImportRows rows;
    bool readAsWindows1256 = false;
    bool cut = false;  // it holds more rows than were read
};

// The rows of a picked file: CSV (decoded as decodeImportText says) when its
// name ends in ".csv" (any case), else a workbook. Fails with "unreadable"
// for a file that is neither.
ImportFile readImportRows(std::string_view fileName, std::string_view bytes);

// The notices the import preview shows: {"notice": "windows1256"} and
// {"notice": "rowLimit", "count": 10000}.
Json importNotices(const ImportFile& file);

}  // namespace tallyvane
