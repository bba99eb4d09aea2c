#include <optional>
#include <string>

#include "records/invoices.h"
#include "records/proposals.h"
#include "records_fixture.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::expectError;

class DocumentNumbersTest : public test::RecordsTest {};

// One way in to each kind of document, so both kinds run the same steps.
struct Kind {
    const char* name;
    std::int64_t (*create)(Database&, const InvoiceDraft&, std::int64_t company, const std::optional<std::string>&);
    void (*update)(Database&, std::int64_t id, const InvoiceDraft&, const std::optional<std::string>&);
    ProposedNumber (*propose)(Database&, std::int64_t company);
    std::string (*numberOf)(Database&, std::int64_t id);
    // What the steps below expect of this kind.
    const char* numberTakenElsewhere;  // the other company's first automatic number
    const char* nextHere;              // company 1's automatic number once the other company took the first
    bool renumberToElsewhereAllowed;
};

const Kind kinds[] = {
    {"invoices",
     [](Database& db, const InvoiceDraft& d, std::int64_t company, const std::optional<std::string>& typed) {
         return createInvoice(db, d, company, "draft", typed);
     },
     [](Database& db, std::int64_t id, const InvoiceDraft& d, const std::optional<std::string>& typed) {
         updateInvoice(db, id, d, typed);
     },
     proposeInvoiceNumber,
     [](Database& db, std::int64_t id) { return getInvoice(db, id)["invoiceNumber"].get<std::string>(); },
     "INV-00001", "INV-00002", false},
    {"proposals",
     [](Database& db, const InvoiceDraft& d, std::int64_t company, const std::optional<std::string>& typed) {
         return createProposal(db, d, company, typed);
     },
     [](Database& db, std::int64_t id, const InvoiceDraft& d, const std::optional<std::string>& typed) {
         updateProposal(db, id, d, typed);
     },
     generateProposalNumber,
     [](Database& db, std::int64_t id) { return getProposal(db, id)["proposalNumber"].get<std::string>(); },
     "QT-00001", "QT-00001", true},
};

TEST_F(DocumentNumbersTest, InvoiceNumbersAreOneSeriesForAllCompaniesWhileEachCompanyNumbersItsOwnProposals) {
    // Both companies use the same prefixes, so only the scope of the check
    // tells their numbers apart.
    const std::int64_t other = addCompany("INV-", "QT-");
    const std::int64_t customer = addCustomer("Acme");
    const std::int64_t otherCustomer = addCustomer("Beta", "", other);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::int64_t elsewhere = k.create(db, draftFor(otherCustomer), other, std::nullopt);
        ASSERT_EQ(k.numberOf(db, elsewhere), k.numberTakenElsewhere);

        EXPECT_EQ(k.propose(db, 1).number, k.nextHere);

        // Renumbering to the other company's number, in another letter case.
        const std::int64_t here = k.create(db, draftFor(customer), 1, std::string("OWN-1"));
        std::string typed = k.numberTakenElsewhere;
        typed[0] = static_cast<char>(typed[0] - 'A' + 'a');
        if (k.renumberToElsewhereAllowed) {
            k.update(db, here, draftFor(customer), typed);
            EXPECT_EQ(k.numberOf(db, here), typed);
        } else {
            const std::string before = snapshot();
            expectError([&] { k.update(db, here, draftFor(customer), typed); }, "numberInUse");
            EXPECT_EQ(snapshot(), before);
        }
    }
}

}  // namespace
}  // namespace tallyvane
