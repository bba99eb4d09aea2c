/*
 * Exposes the invoice design functions as three operations; a missing value or text argument is
 * passed on as a null JSON value or an empty string rather than refused.
 */
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "design/invoice_design.h"

namespace tallyvane {

void registerDesignOperations(OperationTable& table) {
    table.add("defaultDesign", [](OperationContext&, const Args&) { return defaultDesign(); });
    table.add("normalizeDesign", [](OperationContext&, const Args& args) {
        return normalizeDesign(args.has("value") ? args.raw("value") : Json());
    });
    table.add("parseStoredDesign", [](OperationContext&, const Args& args) {
        return parseStoredDesign(args.has("text") ? args.text("text") : std::string());
    });
}

}  // namespace tallyvane
