#pragma once
// Reading the arguments the invoice and proposal operations share: the
// InvoiceDraft and the filters of a list screen.
#include <string>

#include "json.h"
#include "records/documents.h"
#include "records/invoices.h"

namespace tallyvane {

// The draft in the argument `name`. Fails, before anything is written, with a
// message naming the offending member ("draft.items[2].quantity") when a
// member is missing or of the wrong type, or when the language is not en, ar
// or bilingual. A missing or null customer is left for the operation to
// refuse with "Customer is required".
InvoiceDraft draftFromJson(const Json& json, const std::string& name = "draft");

class Args;

// {companyId, search?, status?, page?, pageSize?, today?}; page 1, page size
// 25 and the local date when absent.
ListQuery listQueryFrom(const Args& args);

}  // namespace tallyvane
