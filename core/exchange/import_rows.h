#pragma once
// A spreadsheet as the item import reads it: rows of cells, row 1 first,
// empty rows kept so that row numbers stay the file's own.
#include <string>
#include <vector>

namespace tallyvane {

struct ImportCell {
    // A formula whose result its writer did not save (noValue) is neither
    // empty nor a value: reading it as either would import a wrong line.
    enum class Kind { empty, number, text, noValue };
    Kind kind = Kind::empty;
    double number = 0;
    std::string text;

    static ImportCell ofNumber(double value) { return {Kind::number, value, {}}; }
    static ImportCell ofText(std::string value) { return {Kind::text, 0, std::move(value)}; }
};

using ImportRow = std::vector<ImportCell>;
using ImportRows = std::vector<ImportRow>;

// The rows of a file that an import reads: far more than any invoice holds,
// few enough that a wrong pick is read quickly and in little memory.
constexpr std::size_t importRowLimit = 10'000;

}  // namespace tallyvane
