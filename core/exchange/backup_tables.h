#pragma once
// The tables a backup holds and the columns it writes and restores, in the
// order of the file: parents before the rows that refer to them.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tallyvane {

struct BackupTable {
    std::string_view name;
    std::vector<std::string_view> columns;

    // The position of `column` in `columns`, or nullopt for any other name.
    std::optional<std::size_t> columnIndex(std::string_view column) const;
};

constexpr std::size_t backupTableCount = 9;

const std::array<BackupTable, backupTableCount>& backupTables();

// The position of the table named `name`, or nullopt for any other name.
std::optional<std::size_t> backupTableIndex(std::string_view name);

}  // namespace tallyvane
