/*
 * Registers the payment operations; addPayment builds a NewPayment from its arguments and returns
 * the new payment's value as JSON.
 */
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "records/payments.h"

namespace tallyvane {

void registerPaymentOperations(OperationTable& table) {
    table.add("listPayments", [](OperationContext& ctx, const Args& args) {
        return listPayments(ctx.db(), args.integer("invoiceId"));
    });
    table.add("listReportPayments", [](OperationContext& ctx, const Args& args) {
        return listReportPayments(ctx.db(), args.integer("companyId"));
    });
    table.add("addPayment", [](OperationContext& ctx, const Args& args) {
        NewPayment p;
        p.invoiceId = args.integer("invoiceId");
        p.amount = args.number("amount");
        p.paymentDate = args.date("paymentDate");
        // Only invoiceId, amount and paymentDate are required; the method defaults to cash, and
        // the reference and notes to empty.
        p.method = args.optionalText("method").value_or("cash");
        p.reference = args.optionalText("reference").value_or("");
        p.notes = args.optionalText("notes").value_or("");
        return Json(addPayment(ctx.db(), p));
    });
    table.add("deletePayment", [](OperationContext& ctx, const Args& args) {
        // invoiceId is optional here and passed on as given.
        deletePayment(ctx.db(), args.integer("paymentId"), args.optionalInteger("invoiceId"));
        return Json(nullptr);
    });
}

}  // namespace tallyvane
