/*
 * Maps the invoice operations onto the records layer. Each handler reads its arguments, calls one
 * invoice function on the request's database and returns the result as JSON, or null when the
 * operation only changes data.
 */
#include <nlohmann/json.hpp>

#include "api/draft_args.h"
#include "api/groups.h"
#include "api/operation_table.h"
#include "records/invoices.h"

namespace tallyvane {

void registerInvoiceOperations(OperationTable& table) {
    table.add("listInvoices", [](OperationContext& ctx, const Args& args) {
        return listInvoices(ctx.db(), args.integer("companyId"));
    });
    table.add("getInvoice", [](OperationContext& ctx, const Args& args) {
        return getInvoice(ctx.db(), args.integer("invoiceId"));
    });
    table.add("proposeInvoiceNumber", [](OperationContext& ctx, const Args& args) {
        // Reports the proposed number together with its sequence and does not reserve it.
        const ProposedNumber p = proposeInvoiceNumber(ctx.db(), args.integer("companyId"));
        return Json{{"number", p.number}, {"sequence", p.sequence}};
    });
    table.add("createInvoice", [](OperationContext& ctx, const Args& args) {
        // The draft is fully checked in a statement of its own before the database is reached, so
        // a malformed draft writes nothing.
        const InvoiceDraft draft = draftFromJson(args.raw("draft"));
        return Json(createInvoice(ctx.db(), draft, args.integer("companyId"),
                                  args.optionalText("status").value_or("draft"), args.optionalText("typedNumber")));
    });
    table.add("updateInvoice", [](OperationContext& ctx, const Args& args) {
        const InvoiceDraft draft = draftFromJson(args.raw("draft"));
        // The whole draft is required again, even for an update.
        updateInvoice(ctx.db(), args.integer("invoiceId"), draft, args.optionalText("typedNumber"));
        return Json(nullptr);
    });
    table.add("setInvoiceStatus", [](OperationContext& ctx, const Args& args) {
        setInvoiceStatus(ctx.db(), args.integer("invoiceId"), args.text("status"));
        return Json(nullptr);
    });
    table.add("recomputeInvoicePayments", [](OperationContext& ctx, const Args& args) {
        recomputeInvoicePayments(ctx.db(), args.integer("invoiceId"));
        return Json(nullptr);
    });
    table.add("deleteInvoice", [](OperationContext& ctx, const Args& args) {
        deleteInvoice(ctx.db(), args.integer("invoiceId"));
        return Json(nullptr);
    });
    table.add("queryInvoices", [](OperationContext& ctx, const Args& args) {
        // Uses the same list filters as queryProposals, read by listQueryFrom.
        return queryInvoices(ctx.db(), listQueryFrom(args));
    });
}

}  // namespace tallyvane
