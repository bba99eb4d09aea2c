/*
 * Turns spreadsheet rows into invoice item lines. readImportRows reads a CSV file or a workbook
 * into rows cut to importRowLimit, and importNotices reports how the file was read.
 * collectImportItems finds the header row with matchImportHeader and reads each later row through
 * the columns found. It parses quantity and price with parseImportNumber and matches descriptions
 * against saved products to fill in a missing name, the product id and a missing price. Every row
 * that is not blank becomes either an item or an error, each carrying the file's 1-based row
 * number.
 */
#include "exchange/item_import.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "error.h"
#include "exchange/csv_reader.h"
#include "exchange/import_text.h"
#include "exchange/json_text.h"
#include "exchange/xlsx_reader.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// A cell's text as the interface would show it: numbers in JavaScript's form.
std::string cellText(const ImportCell& cell) {
    // Empty and noValue cells both read as empty text; callers that must tell them apart test the
    // kind.
    switch (cell.kind) {
        case ImportCell::Kind::number: return jsNumberText(cell.number);
        case ImportCell::Kind::text: return cell.text;
        case ImportCell::Kind::empty:
        case ImportCell::Kind::noValue: break;
    }
    return {};
}

// -?\d*\.?\d+ over ASCII digits.
bool isPlainNumber(std::string_view text) {
    // Example: "-1.50" skips the sign, finds the point at index 2, and accepts "1" and "50". "5."
    // fails because digits must follow a point, and "-" alone fails because nothing follows the
    // sign. Exponents, a leading "+" and a second point all fail.
    std::size_t i = text.size() && text[0] == '-' ? 1 : 0;
    const std::size_t point = text.find('.', i);
    const auto digits = [](std::string_view part) {
        for (const char c : part)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (point == std::string_view::npos) return i < text.size() && digits(text.substr(i));
    const std::string_view after = text.substr(point + 1);
    return digits(text.substr(i, point - i)) && !after.empty() && digits(after);
}

std::string lowerTrimmed(std::string_view text) { return lowerText(trimText(text)); }

}  // namespace

ImportNumber parseImportNumber(const ImportCell& cell) {
    if (cell.kind == ImportCell::Kind::number) return cell.number;
    const std::string_view text = trimText(cell.text);
    std::string plain;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    // U8_NEXT yields a negative code point for an ill-formed sequence, which falls through to the
    // last branch and makes the cell not a number.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // Example: "1, 000" loses its comma and space and becomes "1000". Arabic-Indic digits and
        // the Arabic decimal separator map one for one onto ASCII digits and ".".
        if (c >= 0x0660 && c <= 0x0669) plain += static_cast<char>('0' + (c - 0x0660));
        else if (c >= 0x06F0 && c <= 0x06F9) plain += static_cast<char>('0' + (c - 0x06F0));
        else if (c == 0x066B) plain += '.';
        else if (c == ',' || c == 0x066C || isJsSpace(static_cast<char32_t>(c))) continue;
        else if (c >= 0 && c < 0x80) plain += static_cast<char>(c);
        else return NotANumber{};
    }
    // A cell with no text at all, or with only separators and white space, counts as empty rather
    // than as a bad number.
    if (plain.empty()) return std::monostate{};
    if (!isPlainNumber(plain)) return NotANumber{};
    return std::strtod(plain.c_str(), nullptr);
}

std::optional<ImportField> matchImportHeader(const ImportCell& cell) {
    // The order of fields settles headers that name two of them. "Description (Arabic)" contains
    // both "arabic" and "description", and it is taken as the Arabic column because that field is
    // tried first. Words match anywhere in the lowered text, so "Unit Price" matches "price".
    static const std::array<std::pair<ImportField, std::vector<std::string_view>>, importFieldCount> words{{
        {ImportField::descriptionArabic, {"arabic", "عربي", "بالعربية"}},
        {ImportField::quantity, {"qty", "quantity", "الكمية", "العدد"}},
        {ImportField::unitPrice, {"price", "rate", "amount", "السعر", "سعر"}},
        {ImportField::description, {"description", "item", "name", "الوصف", "البند", "الاسم"}},
    }};
    const std::string text = lowerTrimmed(cellText(cell));
    if (text.empty()) return std::nullopt;
    for (const auto& [field, list] : words)
        for (const std::string_view word : list)
            if (text.find(word) != std::string::npos) return field;
    return std::nullopt;
}

ImportHeader findImportHeader(const ImportRows& rows) {
    const std::size_t scanned = std::min<std::size_t>(rows.size(), 10);
    for (std::size_t r = 0; r < scanned; ++r) {
        ImportHeader header;
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (const auto field = matchImportHeader(rows[r][c])) {
                auto& column = header.columns[static_cast<std::size_t>(*field)];
                // The first column naming a field keeps it; a later column with the same word is
                // not read.
                if (!column) column = c;
            }
        // A row counts as the header only if it names a description column. A row that names only
        // price or quantity is passed over, and only the first ten rows are searched.
        if (header.columns[static_cast<std::size_t>(ImportField::description)] ||
            header.columns[static_cast<std::size_t>(ImportField::descriptionArabic)]) {
            header.firstDataRow = r + 1;
            return header;
        }
    }
    // With no header found, data starts at the first row and columns 0 to 3 feed the fields in
    // ImportField order, which is the template's column order.
    return {0, {0, 1, 2, 3}};
}

Json collectImportItems(const ImportRows& rows, const std::vector<ImportProduct>& products) {
    std::map<std::string, const ImportProduct*> lookup;
    for (const ImportProduct& product : products)
        for (const std::string* name : {&product.name, &product.nameArabic}) {
            std::string key = lowerTrimmed(*name);
            // Both names of every product become keys. When two products share a key, the later
            // one in `products` wins.
            if (!key.empty()) lookup[std::move(key)] = &product;
        }
    const auto find = [&](const std::string& text) -> const ImportProduct* {
        const auto found = lookup.find(lowerText(text));
        return found == lookup.end() ? nullptr : found->second;
    };

    const ImportHeader header = findImportHeader(rows);
    static const ImportCell empty;
    Json items = Json::array(), errors = Json::array();
    for (std::size_t r = header.firstDataRow; r < rows.size(); ++r) {
        const ImportRow& row = rows[r];
        const auto rowNumber = static_cast<std::int64_t>(r + 1);
        // A row whose cells are all empty or white space is skipped with no error. A noValue cell
        // keeps the row from counting as blank, so that row is reported.
        bool blank = true;
        for (const ImportCell& cell : row)
            blank = blank && cell.kind != ImportCell::Kind::noValue && trimText(cellText(cell)).empty();
        if (blank) continue;
        const auto cell = [&](ImportField field) -> const ImportCell& {
            const auto& column = header.columns[static_cast<std::size_t>(field)];
            // A missing column or a short row reads as an empty cell, which gives no text and no
            // number.
            return column && *column < row.size() ? row[*column] : empty;
        };
        const auto reject = [&](const char* reason) { errors.push_back({{"row", rowNumber}, {"reason", reason}}); };

        // This check runs first, so a row whose formulas lack saved results is reported as noValue
        // rather than as a bad quantity or a missing description.
        if (std::any_of(header.columns.begin(), header.columns.end(), [&](const auto& column) {
                return column && *column < row.size() && row[*column].kind == ImportCell::Kind::noValue;
            })) {
            reject("noValue");
            continue;
        }
        std::string description(trimText(cellText(cell(ImportField::description))));
        std::string arabic(trimText(cellText(cell(ImportField::descriptionArabic))));
        const ImportNumber quantity = parseImportNumber(cell(ImportField::quantity));
        const ImportNumber price = parseImportNumber(cell(ImportField::unitPrice));
        if (description.empty() && arabic.empty()) {
            reject("noDescription");
            continue;
        }
        // An empty quantity is allowed and becomes 1. A typed quantity must be above zero, so 0
        // and negative values are rejected.
        if (std::holds_alternative<NotANumber>(quantity) ||
            (std::holds_alternative<double>(quantity) && !(std::get<double>(quantity) > 0))) {
            reject("badQuantity");
            continue;
        }
        // A price of 0 is accepted. An empty price falls back to the product's price, or to 0 when
        // no product matches.
        if (std::holds_alternative<NotANumber>(price) ||
            (std::holds_alternative<double>(price) && std::get<double>(price) < 0)) {
            reject("badPrice");
            continue;
        }
        const ImportProduct* product = find(description);
        if (!product && !arabic.empty()) product = find(arabic);
        if (product && description.empty()) description = product->name;
        if (product && arabic.empty()) arabic = product->nameArabic;
        // "+ 0.0" turns a typed -0 into 0.
        const double unitPrice = std::holds_alternative<double>(price) ? std::get<double>(price) + 0.0
                                 : product                             ? product->unitPrice
                                                                       : 0.0;
        // Example: take the row "Installation" with an empty Arabic name, quantity and price, and
        // a product named "installation" priced 75000. It yields quantity 1, unitPrice 75000, the
        // product's id and Arabic name, and matchedProduct true.
        items.push_back({{"row", rowNumber},
                         {"productId", product ? Json(product->id) : Json(nullptr)},
                         {"description", description},
                         {"descriptionArabic", arabic},
                         {"quantity", std::holds_alternative<double>(quantity) ? std::get<double>(quantity) : 1.0},
                         {"unitPrice", unitPrice},
                         {"matchedProduct", product != nullptr}});
    }
    return {{"items", std::move(items)}, {"errors", std::move(errors)}};
}

ImportFile readImportRows(std::string_view fileName, std::string_view bytes) {
    // Example: "Items.CSV" is read as CSV; "items.xlsx" and any name shorter than four characters
    // go to the workbook reader.
    const bool csv = fileName.size() >= 4 && lowerText(fileName.substr(fileName.size() - 4)) == ".csv";
    ImportFile file;
    try {
        if (csv) {
            const ImportText decoded = decodeImportText(bytes);
            file.readAsWindows1256 = decoded.readAsWindows1256;
            // Asking for one row more than the limit lets the check below tell a longer file from
            // one of exactly importRowLimit rows.
            file.rows = parseCsv(decoded.text, importRowLimit + 1);
        } else {
            file.rows = readXlsxRows(bytes);
        }
    } catch (const UnreadableFile&) {
        // Both readers report a bad file as UnreadableFile; callers see only the Error
        // "unreadable".
        throw Error("unreadable");
    }
    // The workbook reader does not stop at the limit, so rows from both paths are cut here.
    file.cut = file.rows.size() > importRowLimit;
    if (file.cut) file.rows.resize(importRowLimit);
    return file;
}

Json importNotices(const ImportFile& file) {
    Json notices = Json::array();
    if (file.readAsWindows1256) notices.push_back({{"notice", "windows1256"}});
    if (file.cut) notices.push_back({{"notice", "rowLimit"}, {"count", importRowLimit}});
    return notices;
}

}  // namespace tallyvane
