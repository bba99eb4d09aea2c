#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "storage/connection.h"
#include "version.h"

namespace tallyvane {

void registerPlatformOperations(OperationTable& table) {
    table.add("appVersion", [](OperationContext&, const Args&) { return Json(appVersion); });
    table.add("host", [](OperationContext& ctx, const Args&) { return Json(ctx.host); });
    // Whether the whole-file check of a file not closed cleanly still runs;
    // fails with its finding once it has failed, as every operation then does.
    table.add("databaseChecking", [](OperationContext& ctx, const Args&) {
        ctx.connection.database();
        return Json(ctx.connection.checking());
    });
}

}  // namespace tallyvane
