#pragma once
// The item template workbook: an "Items" sheet to fill, "Instructions" in
// both languages with an example, and the company's saved "Products".
#include <cstdint>
#include <string>
#include <vector>

namespace tallyvane {

struct TemplateProduct {
    std::string name, nameArabic, unit;
    double unitPrice = 0;
};

// The .xlsx file's bytes for `products`, listed in the given order with
// their prices as numbers. Fails with a message when the workbook cannot be
// built (no room for the writer's temporary file).
std::vector<std::uint8_t> buildItemTemplate(const std::vector<TemplateProduct>& products);

}  // namespace tallyvane
