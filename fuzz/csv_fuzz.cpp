// libFuzzer target: any bytes decoded and parsed as CSV, then read as items.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "exchange/csv_reader.h"
#include "exchange/item_import.h"
#include "text/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = tallyvane::toWellFormedUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    tallyvane::collectImportItems(tallyvane::parseCsv(text), {{1, "Cable", "كابل", 5}});
    return 0;
}
