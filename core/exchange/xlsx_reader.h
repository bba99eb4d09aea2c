#pragma once
// The one sheet of an Office Open XML workbook that the item import reads.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "exchange/import_rows.h"

namespace tallyvane {

// Thrown for any file that cannot be read as a workbook: not a zip, damaged,
// not SpreadsheetML, holding a document type declaration, or larger than the
// reader's limits (a part that unpacks past its limit, too many cells or
// shared strings), so that hostile files end quickly in bounded memory.
class UnreadableFile : public std::runtime_error {
public:
    UnreadableFile() : std::runtime_error("unreadable") {}
};

// The rows of the first sheet whose name, trimmed and lower-cased, is
// "items", else of the first sheet; no rows for a workbook without sheets.
// Numeric cells (formulas' cached values included) are numbers; text cells
// (shared, inline, formula results) are trimmed, empty ones empty; booleans
// are TRUE and FALSE; errors and dates their text; a formula without a
// saved result is a noValue cell.
ImportRows readXlsxRows(std::string_view bytes);

}  // namespace tallyvane
