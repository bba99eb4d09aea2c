/*
 * Maps the proposal operations onto the records layer and reuses the invoice draft reader for
 * proposal bodies. Each handler reads its arguments, calls one proposal function on the request's
 * database and returns the result, or null when the operation only changes data.
 */
#include <nlohmann/json.hpp>

#include "api/draft_args.h"
#include "api/groups.h"
#include "api/operation_table.h"
#include "records/money.h"
#include "records/proposals.h"

namespace tallyvane {

void registerProposalOperations(OperationTable& table) {
    table.add("listProposals", [](OperationContext& ctx, const Args& args) {
        return listProposals(ctx.db(), args.integer("companyId"));
    });
    table.add("getProposal", [](OperationContext& ctx, const Args& args) {
        return getProposal(ctx.db(), args.integer("proposalId"));
    });
    table.add("generateProposalNumber", [](OperationContext& ctx, const Args& args) {
        const ProposedNumber p = generateProposalNumber(ctx.db(), args.integer("companyId"));
        // Same shape as proposeInvoiceNumber's result, but the number sits under the key
        // proposalNumber.
        return Json{{"proposalNumber", p.number}, {"sequence", p.sequence}};
    });
    table.add("createProposal", [](OperationContext& ctx, const Args& args) {
        // Checked before the database is reached, so a malformed draft writes nothing.
        const InvoiceDraft draft = draftFromJson(args.raw("draft"));
        // Unlike createInvoice, there is no status argument.
        return Json(createProposal(ctx.db(), draft, args.integer("companyId"), args.optionalText("typedNumber")));
    });
    table.add("updateProposal", [](OperationContext& ctx, const Args& args) {
        const InvoiceDraft draft = draftFromJson(args.raw("draft"));
        updateProposal(ctx.db(), args.integer("proposalId"), draft, args.optionalText("typedNumber"));
        return Json(nullptr);
    });
    table.add("setProposalStatus", [](OperationContext& ctx, const Args& args) {
        setProposalStatus(ctx.db(), args.integer("proposalId"), args.text("status"));
        return Json(nullptr);
    });
    table.add("deleteProposal", [](OperationContext& ctx, const Args& args) {
        deleteProposal(ctx.db(), args.integer("proposalId"));
        return Json(nullptr);
    });
    table.add("convertProposalToInvoice", [](OperationContext& ctx, const Args& args) {
        // today defaults to the local date and is passed on to the conversion.
        return Json(convertProposalToInvoice(ctx.db(), args.integer("proposalId"), args.date("today", todayDate())));
    });
    table.add("queryProposals", [](OperationContext& ctx, const Args& args) {
        return queryProposals(ctx.db(), listQueryFrom(args));
    });
}

}  // namespace tallyvane
