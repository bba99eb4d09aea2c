// libFuzzer target: any bytes read as a workbook; only "unreadable" may come out.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "exchange/item_import.h"
#include "exchange/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto rows = tallyvane::readXlsxRows(std::string_view(reinterpret_cast<const char*>(data), size));
        tallyvane::collectImportItems(rows, {});
    } catch (const tallyvane::UnreadableFile&) {
    }
    return 0;
}
