/*
 * Registers the report operations. Most take an optional today that defaults to the local date, so
 * a caller can pin the date the figures are computed for.
 */
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "error.h"
#include "records/money.h"
#include "records/reports.h"
#include "records/statements.h"

namespace tallyvane {
namespace {

// An absent member gives nullopt; a present one must pass args.date.
std::optional<std::string> optionalDate(const Args& args, const char* name) {
    return args.has(name) ? std::optional(args.date(name)) : std::nullopt;
}

}  // namespace

void registerReportOperations(OperationTable& table) {
    table.add("reportYears", [](OperationContext& ctx, const Args& args) {
        return Json(reportYears(ctx.db(), args.integer("companyId"), args.date("today", todayDate())));
    });
    table.add("computeReportFigures", [](OperationContext& ctx, const Args& args) {
        const std::int64_t year = args.integer("year");
        // Checked as a 64-bit integer before it is narrowed to int, so the cast cannot overflow;
        // -1 and 10000 are both refused.
        if (year < 0 || year > 9999) badArgument("year", "a year between 0 and 9999");
        return computeReportFigures(ctx.db(), args.integer("companyId"), static_cast<int>(year),
                                    args.text("currency"), args.date("today", todayDate()));
    });
    table.add("dashboardFigures", [](OperationContext& ctx, const Args& args) {
        return dashboardFigures(ctx.db(), args.integer("companyId"), args.date("today", todayDate()));
    });
    table.add("customerStatement", [](OperationContext& ctx, const Args& args) {
        std::optional<StatementPage> page;
        // Paging applies only when either paging member is given: pageSize 10 alone gives page 1
        // of 10, and neither member gives no paging at all.
        if (args.has("page") || args.has("pageSize"))
            page = StatementPage{args.has("page") ? args.number("page") : 1, args.optionalInteger("pageSize").value_or(25)};
        return customerStatement(ctx.db(), args.integer("customerId"), args.optionalText("currency"),
                                 {optionalDate(args, "from"), optionalDate(args, "to")}, page);
    });
}

}  // namespace tallyvane
