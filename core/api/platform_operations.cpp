#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "version.h"

namespace tallyvane {

void registerPlatformOperations(OperationTable& table) {
    table.add("appVersion", [](OperationContext&, const Args&) { return Json(appVersion); });
    table.add("host", [](OperationContext& ctx, const Args&) { return Json(ctx.host); });
}

}  // namespace tallyvane
