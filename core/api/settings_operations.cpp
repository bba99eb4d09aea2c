#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "records/companies_settings.h"

namespace tallyvane {

void registerSettingsOperations(OperationTable& table) {
    table.add("loadSettings", [](OperationContext& ctx, const Args&) { return loadSettings(ctx.db()); });
    table.add("listCompanies", [](OperationContext& ctx, const Args&) { return listCompanies(ctx.db()); });
}

}  // namespace tallyvane
