/*
 * Checks the item import from text to result. parseCsv splits text into rows, parseImportNumber
 * and matchImportHeader read single cells, collectImportItems turns rows and a product list into
 * items and per-row errors, and readImportRows chooses a reader by file name and encoding and cuts
 * long files. The helpers texts and rowsOf convert between ImportRows and string tables. Expected
 * row numbers are the file's own, counting from 1.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "exchange/csv_reader.h"
#include "exchange/item_import.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

using nlohmann::json;

// The rows as texts, "" for an empty cell: easy to compare with a table.
std::vector<std::vector<std::string>> texts(const ImportRows& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) {
        out.emplace_back();
        // Numbers show as "#" plus std::to_string's six decimals, so 2.5 gives "#2.500000" and can
        // never equal a text cell that reads "2.5".
        for (const auto& cell : row) out.back().push_back(cell.kind == ImportCell::Kind::number ? "#" + std::to_string(cell.number) : cell.text);
    }
    return out;
}

using Table = std::vector<std::vector<std::string>>;

TEST(CsvParser, ReadsDelimitersQuotesAndLineEndsAsSpreadsheetsWriteThem) {
    const struct {
        const char* name;
        std::string text;
        Table rows;
    } cases[] = {
        {"semicolons win when the first line has more", "Description;Qty;Price\nCable;2;1,5\n",
         {{"Description", "Qty", "Price"}, {"Cable", "2", "1,5"}}},
        {"a tie means commas", "a;b,c\n", {{"a;b", "c"}}},
        {"quoted comma and doubled quotes", "\"Cable, \"\"thick\"\"\",3", {{"Cable, \"thick\"", "3"}}},
        {"a line break inside quotes stays in the field", "\"two\r\nlines\",1\r\nnext,2\r\n",
         {{"two\r\nlines", "1"}, {"next", "2"}}},
        {"a byte order mark is dropped once", "\xEF\xBB\xBFx,y", {{"x", "y"}}},
        {"a lone CR ends a record but not the first line", "a;b\rc;d,e", {{"a", "b"}, {"c", "d,e"}}},
        {"an empty line is one empty cell", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"a quote may open inside a field", "ab\"c,d\"e,f", {{"abc,de", "f"}}},
        {"an unterminated quote runs to the end", "\"open,\nstill", {{"open,\nstill"}}},
        {"fields are not trimmed", " a , b ", {{" a ", " b "}}},
        {"a trailing delimiter gives an empty last field", "a,\n", {{"a", ""}}},
        {"nothing gives no rows", "", {}},
    };
    // A failing case prints both tables with its name.
    for (const auto& c : cases) EXPECT_EQ(texts(parseCsv(c.text)), c.rows) << c.name;
}

TEST(CsvParser, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    // Each invalid sequence becomes one U+FFFD: the lone 0xFF gives one, and a sequence cut short
    // before "c" also gives just one, while the complete sequence at the end passes unchanged.
    EXPECT_EQ(toWellFormedUtf8("a\xFF" "b\xE2\x82" "c\xD9\xA1"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xD9\xA1");
}

// There are three outcomes: a double, std::monostate for a cell with nothing in it, and NotANumber
// for text that is there but refused. Commas and spaces count as grouping and are dropped, so
// "1,5" reads 15 and " , " is empty.
TEST(ImportNumber, ReadsTypedNumbersInBothDigitSetsAndRefusesTheRest) {
    const auto text = [](const char* t) { return ImportCell::ofText(t); };
    const struct {
        ImportCell cell;
        std::optional<double> number;  // nullopt: nothing
        bool notANumber = false;
    } cases[] = {
        {ImportCell::ofNumber(2.5), 2.5},
        {text(" 12 "), 12},
        {text("1,234.5"), 1234.5},
        {text("1,5"), 15},
        {text("١٢٫٥"), 12.5},
        {text("۱۲۳"), 123},
        {text("١٬٠٠٠"), 1000},
        {text("-.5"), -0.5},
        {text("1 000"), 1000},
        {text(""), std::nullopt},
        {text(" , "), std::nullopt},
        {ImportCell{}, std::nullopt},
        {text("5."), std::nullopt, true},
        {text("1.2.3"), std::nullopt, true},
        {text("$5"), std::nullopt, true},
        {text("1e3"), std::nullopt, true},
        {text("--1"), std::nullopt, true},
        {text("٥ دينار"), std::nullopt, true},
    };
    for (const auto& c : cases) {
        const ImportNumber n = parseImportNumber(c.cell);
        if (c.notANumber) EXPECT_TRUE(std::holds_alternative<NotANumber>(n)) << c.cell.text;
        else if (!c.number) EXPECT_TRUE(std::holds_alternative<std::monostate>(n)) << c.cell.text;
        else {
            // This stops at a non-double before std::get below could throw on the wrong
            // alternative.
            ASSERT_TRUE(std::holds_alternative<double>(n)) << c.cell.text;
            EXPECT_EQ(std::get<double>(n), *c.number) << c.cell.text;
        }
    }
}

// "Arabic Name" and "Description (Arabic)" go to descriptionArabic though they also hold a
// description word, and "Unit" alone matches nothing though "Unit Price" does.
TEST(ImportHeader, NamesAFieldByTheFirstRowOfWordsItContains) {
    const struct {
        const char* text;
        std::optional<ImportField> field;
    } cases[] = {
        {"Description (English) / الوصف بالإنجليزية", ImportField::description},
        {"Description (Arabic) / الوصف بالعربية", ImportField::descriptionArabic},
        {"Quantity / الكمية", ImportField::quantity},
        {"Unit Price / سعر الوحدة", ImportField::unitPrice},
        {"Name / الاسم", ImportField::description},
        {"Arabic Name / الاسم بالعربية", ImportField::descriptionArabic},
        {"Unit / الوحدة", std::nullopt},
        {"  QTY ", ImportField::quantity},
        {"Item price", ImportField::unitPrice},
        {"البند", ImportField::description},
        {"العدد", ImportField::quantity},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(matchImportHeader(ImportCell::ofText(c.text)), c.field) << c.text;
}

// A "" becomes a default ImportCell, so tables can hold empty cells.
ImportRows rowsOf(const Table& table) {
    ImportRows rows;
    for (const auto& texts : table) {
        rows.emplace_back();
        for (const auto& text : texts) rows.back().push_back(text.empty() ? ImportCell{} : ImportCell::ofText(text));
    }
    return rows;
}

// Matched rows take these ids and both names, and take the price when their own price cell is
// empty.
const std::vector<ImportProduct> products{
    {4, "Cable", "كابل", 1500},
    {9, "Router", "راوتر", 70},
};

// Title row 1 and empty row 2 come before the header on row 3. "cable " matches product 4,
// ignoring case and the trailing space, and takes 1500; the Arabic-only row 5 takes both names,
// price 70 and quantity 1. Rows 6 to 10 each give one error, and row 11, holding only blanks,
// gives nothing.
TEST(ImportItems, RowsBecomeItemsOrErrorsWithTheFilesOwnRowNumbers) {
    const json result = collectImportItems(rowsOf({
                                               {"Price list"},
                                               {},
                                               {"Qty", "Item", "Arabic", "Price"},
                                               {"2", "cable ", "", ""},
                                               {"", "", "راوتر", ""},
                                               {"0", "Labour", "", "5"},
                                               {"-1", "Labour", "", "5"},
                                               {"", "Labour", "", "-3"},
                                               {"", "Labour", "", "free"},
                                               {"", "", "", "12"},
                                               {"  ", "", ""},
                                               {"١٢٫٥", "Service", "خدمة", "0"},
                                           }),
                                           products);
    // Row 12 matches nothing, so productId is null; its Arabic-digit 12.5 and its price of 0 are
    // kept.
    EXPECT_EQ(result["items"], json::parse(R"([
        {"row":4,"productId":4,"description":"cable","descriptionArabic":"كابل","quantity":2.0,"unitPrice":1500.0,"matchedProduct":true},
        {"row":5,"productId":9,"description":"Router","descriptionArabic":"راوتر","quantity":1.0,"unitPrice":70.0,"matchedProduct":true},
        {"row":12,"productId":null,"description":"Service","descriptionArabic":"خدمة","quantity":12.5,"unitPrice":0.0,"matchedProduct":false}
    ])"));
    EXPECT_EQ(result["errors"], json::parse(R"([
        {"row":6,"reason":"badQuantity"},{"row":7,"reason":"badQuantity"},{"row":8,"reason":"badPrice"},
        {"row":9,"reason":"badPrice"},{"row":10,"reason":"noDescription"}
    ])"));
}

// With no header found, row 1 is data: A is the description, C the quantity, D the price. "Count"
// is not a number, so row 1 is an error; row 2's empty D takes Cable's 1500.
TEST(ImportItems, WithoutAHeaderRowTheColumnsAreABCDFromRowOne) {
    const json result = collectImportItems(rowsOf({{"Thing", "Other", "Count", "Cost"}, {"Cable", "", "3", ""}}), products);
    EXPECT_EQ(result["errors"], json::parse(R"([{"row":1,"reason":"badQuantity"}])"));
    ASSERT_EQ(result["items"].size(), 1u);
    EXPECT_EQ(result["items"][0]["row"], 2);
    EXPECT_EQ(result["items"][0]["unitPrice"], 1500.0);
}

TEST(ImportItems, ANumericCellReadsAsItsTextWhereADescriptionIsExpected) {
    ImportRows rows = rowsOf({{"Description", "Qty"}});
    rows.push_back({ImportCell::ofNumber(1234.5), ImportCell::ofNumber(2)});
    const json result = collectImportItems(rows, {});
    EXPECT_EQ(result["items"][0]["description"], "1234.5");
    EXPECT_EQ(result["items"][0]["quantity"], 2.0);
}

// Under a .xlsx name these three byte strings each throw "unreadable"; the extension check ignores
// case, so "ITEMS.CSV" reads as CSV.
TEST(ImportItems, AFileThatIsNeitherCsvNorAWorkbookIsUnreadable) {
    for (const char* bytes : {"", "plain text", "PK\x03\x04 broken zip"}) {
        try {
            readImportRows("items.xlsx", bytes).rows;
            ADD_FAILURE() << "read " << bytes;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "unreadable");
        }
    }
    EXPECT_EQ(texts(readImportRows("ITEMS.CSV", "a,b").rows), (Table{{"a", "b"}}));
}

// "Description<TAB>Arabic" and the line "Cable<TAB>كابل" in the forms
// spreadsheet programs save text in.
TEST(ImportText, EveryEncodingASpreadsheetSavesReadsAsTheSameRows) {
    const std::string utf8 = "Description\tArabic\r\nCable\t\xD9\x83\xD8\xA7\xD8\xA8\xD9\x84\r\n";
    // Each UTF-16 unit is split into its low and high byte: "D" (0x0044) becomes D then a zero
    // byte little-endian, and the reverse big-endian.
    const auto utf16 = [&](bool little, bool mark) {
        std::string bytes = mark ? (little ? "\xFF\xFE" : "\xFE\xFF") : "";
        const std::u16string units = u"Description\tArabic\r\nCable\t\u0643\u0627\u0628\u0644\r\n";
        for (const char16_t unit : units) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += little ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool windows1256;
    } cases[] = {
        {"UTF-8", utf8, false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, false},
        {"UTF-16 little-endian with its mark (Unicode text)", utf16(true, true), false},
        {"UTF-16 big-endian with its mark", utf16(false, true), false},
        {"UTF-16 without a mark", utf16(true, false), false},
        {"Windows-1256 (Arabic Windows)", "Description\tArabic\r\nCable\t\xDF\xC7\xC8\xE1\r\n", true},
    };
    for (const auto& c : cases) {
        const ImportFile file = readImportRows("items.csv", c.bytes);
        EXPECT_EQ(texts(file.rows), (Table{{"Description", "Arabic"}, {"Cable", "كابل"}})) << c.name;
        EXPECT_EQ(file.readAsWindows1256, c.windows1256) << c.name;
        // Only text read as Windows-1256 gives a notice.
        EXPECT_EQ(importNotices(file).size(), c.windows1256 ? 1u : 0u) << c.name;
    }
}

// Two tabs beat one semicolon in the first line, so "2,5" stays whole; two commas beat one tab in
// "a,b\tc,d".
TEST(ImportText, TabsSeparateWhenTheyOutnumberCommasAndSemicolons) {
    EXPECT_EQ(texts(parseCsv("a\tb;c\td\n1\t2,5\t3")), (Table{{"a", "b;c", "d"}, {"1", "2,5", "3"}}));
    EXPECT_EQ(texts(parseCsv("a,b\tc,d")), (Table{{"a", "b\tc", "d"}}));
}

TEST(ImportItems, AFileLongerThanTheLimitIsReadToTheLimitAndSaysSo) {
    std::string text = "Description,Qty\n";
    for (std::size_t i = 0; i < importRowLimit + 50; ++i) text += "Item,1\n";
    const ImportFile file = readImportRows("long.csv", text);
    EXPECT_EQ(file.rows.size(), importRowLimit);
    EXPECT_EQ(importNotices(file).dump(), R"([{"notice":"rowLimit","count":10000}])");
    // The header is one of the kept rows, so importRowLimit - 1 items remain.
    EXPECT_EQ(collectImportItems(file.rows, {})["items"].size(), importRowLimit - 1);
    EXPECT_FALSE(readImportRows("short.csv", "Description\nItem").cut);
}

// noValue marks a formula saved without a result. In a read column it makes the row an error
// rather than 0, even when the whole row is noValue; in the fourth column, which no header names,
// it is ignored.
TEST(ImportItems, AFormulaWithoutASavedResultIsARowErrorNotAValue) {
    ImportRows rows = rowsOf({{"Description", "Qty", "Price"}});
    const ImportCell noValue{ImportCell::Kind::noValue, 0, {}};
    rows.push_back({ImportCell::ofText("Cable"), noValue, ImportCell::ofNumber(3)});
    rows.push_back({noValue, noValue, noValue});
    rows.push_back({ImportCell::ofText("Plug"), ImportCell::ofNumber(2), ImportCell{}, noValue});  // not a column read
    const json result = collectImportItems(rows, {});
    EXPECT_EQ(result["errors"], (json::array({{{"row", 2}, {"reason", "noValue"}}, {{"row", 3}, {"reason", "noValue"}}})));
    ASSERT_EQ(result["items"].size(), 1u);
    EXPECT_EQ(result["items"][0]["description"], "Plug");
}

}  // namespace
}  // namespace tallyvane
