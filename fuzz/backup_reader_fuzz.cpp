// libFuzzer target: any bytes through both passes of the backup reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error.h"
#include "exchange/backup_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tallyvane::BackupText input(std::string_view(reinterpret_cast<const char*>(data), size));
    // The second pass runs only on an outline marked valid, since it reads rows through that
    // outline.
    const tallyvane::BackupOutline outline = tallyvane::outlineBackup(input);
    if (outline.valid) {
        std::size_t rows = 0;
        // The counter gives the callback work; its total is never checked.
        tallyvane::readBackupRows(input, outline, [&](std::size_t, std::size_t, tallyvane::BackupRow&) { ++rows; });
    }
    return 0;
}
