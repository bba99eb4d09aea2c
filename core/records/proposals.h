#pragma once
// Proposals (price quotations): numbered per company with their own prefix
// and counter, moved through their statuses, and converted into a draft
// invoice that stays linked to them. "expired" is derived, never stored.
//
// Every operation that writes more than one statement runs in one
// transaction: when it fails part-way the database is as it was before.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"
#include "records/documents.h"
#include "records/invoices.h"

namespace tallyvane {

class Database;

// draft, sent, accepted, rejected, converted: the statuses the database accepts.
bool isStoredProposalStatus(std::string_view status);

// "expired" for a draft or sent proposal whose valid-until date (when
// present) is before today; otherwise the stored status.
std::string effectiveProposalStatus(std::string_view status, std::string_view validUntil, std::string_view today);

// Proposal records of one company with customer names and the linked invoice
// number, latest proposal date first, higher id first on the same date.
Json listProposals(Database& db, std::int64_t companyId);

// One Proposal with `items` and `customer`; null when there is none.
Json getProposal(Database& db, std::int64_t proposalId);

// The company's next automatic proposal number (exact comparison within the
// company). Does not change the counter. Fails with "Company not found".
ProposedNumber generateProposalNumber(Database& db, std::int64_t companyId);

// Stores a new draft proposal with its lines; returns its id. A typed number
// different from the automatic one must be free in the company in any letter
// case ("numberInUse") and leaves the counter alone. Fails with "Customer is
// required", "Company not found", "numberInUse" or the engine's message;
// nothing is written then.
std::int64_t createProposal(Database& db, const InvoiceDraft& draft, std::int64_t companyId,
                            const std::optional<std::string>& typedNumber = std::nullopt);

// Rewrites a proposal from the draft; its status is kept. A non-empty typed
// number renumbers it. Fails with "Customer is required", "Proposal not
// found", "numberInUse" or the engine's message; nothing is written then.
void updateProposal(Database& db, std::int64_t proposalId, const InvoiceDraft& draft,
                    const std::optional<std::string>& typedNumber = std::nullopt);

// Stores the status unless the proposal is converted. Fails on a status the
// database does not store.
void setProposalStatus(Database& db, std::int64_t proposalId, std::string_view status);

// Removes a proposal and its lines; an invoice made from it stays.
void deleteProposal(Database& db, std::int64_t proposalId);

// Creates a draft invoice from the proposal (dated `today`, due after the
// company's default due days) and links it; returns the invoice's id. An
// already converted proposal returns its invoice and changes nothing. Fails
// with "Proposal not found" or as createInvoice does; nothing is written then.
std::int64_t convertProposalToInvoice(Database& db, std::int64_t proposalId, const std::string& today);

// One page of the proposal list screen: rows of listProposals after the
// search (number, customer names, linked invoice number) and the status
// filter (the effective status, "expired" included), each with `effective`.
// {rows, total, totalAll, page, pageCount}. Fails on an unknown status.
Json queryProposals(Database& db, const ListQuery& query);

}  // namespace tallyvane
