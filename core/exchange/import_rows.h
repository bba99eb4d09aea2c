#pragma once
// A spreadsheet as the item import reads it: rows of cells, row 1 first,
// empty rows kept so that row numbers stay the file's own.
#include <string>
#include <vector>

namespace tallyvane {

struct ImportCell {
    enum class Kind { empty, number, text };
    Kind kind = Kind::empty;
    double number = 0;
    std::string text;

    static ImportCell ofNumber(double value) { return {Kind::number, value, {}}; }
    static ImportCell ofText(std::string value) { return {Kind::text, 0, std::move(value)}; }
};

using ImportRow = std::vector<ImportCell>;
using ImportRows = std::vector<ImportRow>;

}  // namespace tallyvane
