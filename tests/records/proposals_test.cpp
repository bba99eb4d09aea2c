/*
 * Checks proposal records: per-company numbering with a counter that skips taken numbers, and
 * uniqueness of typed numbers in any letter case. It also covers stored totals and lines, the
 * derived expiry status, and conversion into a linked draft invoice with that link's lifecycle.
 * Deleting a proposal and rolling back failed writes close the file. The fixture adds one customer
 * with an Arabic name; the helpers create automatic or typed numbers and set company 1's counter
 * directly.
 */
#include "records/proposals.h"

#include "records/invoices.h"
#include "records_fixture.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::expectError;
using test::line;

class ProposalsTest : public test::RecordsTest {
protected:
    std::int64_t customer = addCustomer("Acme", "أكمي");

    // A std::nullopt typed number asks for the automatic one.
    std::int64_t create(const std::optional<std::string>& typed = std::nullopt, std::int64_t company = 1) {
        return createProposal(db, draftFor(customer), company, typed);
    }
    Json proposal(std::int64_t id) { return getProposal(db, id); }
    // Writes the counter straight into the company row, so a test can point it at numbers that are
    // already taken.
    void setCounter(std::int64_t n) { db.execute("UPDATE companies SET next_proposal_number = $1 WHERE id = 1", {n}); }
};

// A counter of 0 still gives QT-00001. With 1–3 inserted directly and the counter at 1, generation
// skips to 4, and saving that automatic number moves the counter to 5. The second company gets the
// default QT- proposal prefix, yet it starts at QT-00001 because numbers are checked within a
// company.
TEST_F(ProposalsTest, NumbersSkipTakenOnesWithinTheCompanyAndTheCounterFollowsTheAutomaticNumber) {
    setCounter(0);
    EXPECT_EQ(generateProposalNumber(db, 1).number, "QT-00001");
    for (const char* number : {"QT-00001", "QT-00002", "QT-00003"})
        db.insert("INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id) "
                  "VALUES (1, $1, '2025-01-01', $2)",
                  {number, customer});
    setCounter(1);
    const ProposedNumber next = generateProposalNumber(db, 1);
    EXPECT_EQ(next.number, "QT-00004");
    EXPECT_EQ(next.sequence, 4);
    EXPECT_EQ(proposal(create())["proposalNumber"], "QT-00004");
    EXPECT_EQ(nextProposalNumber(), 5);
    // Another company numbers on its own.
    const std::int64_t other = addCompany("B-");
    EXPECT_EQ(generateProposalNumber(db, other).number, "QT-00001");
    expectError([&] { generateProposalNumber(db, 99); }, "Company not found");
}

// "  QT-00001 " is trimmed, equals the automatic number and so advances the counter to 2.
// "OFFER-9" is stored as typed and leaves the counter at 2.
TEST_F(ProposalsTest, OnlyATypedNumberThatIsTheAutomaticOneAdvancesTheCounter) {
    create(std::string("  QT-00001 "));
    EXPECT_EQ(nextProposalNumber(), 2);
    EXPECT_EQ(proposal(create(std::string("OFFER-9")))["proposalNumber"], "OFFER-9");
    EXPECT_EQ(nextProposalNumber(), 2);
}

// "qt-00002" and "Qt-00002" clash with QT-00002 ignoring case, for both create and update, and
// nothing is written. The same text is allowed in another company. An update keeping its own
// number is not a clash.
TEST_F(ProposalsTest, TypedNumbersAreUniqueInTheCompanyInAnyLetterCase) {
    const std::int64_t first = create();  // QT-00001
    const std::int64_t second = create(); // QT-00002
    const std::string before = snapshot();
    expectError([&] { create(std::string("qt-00002")); }, "numberInUse");
    expectError([&] { updateProposal(db, first, draftFor(customer, "EUR"), std::string("Qt-00002")); }, "numberInUse");
    EXPECT_EQ(snapshot(), before);
    const std::int64_t other = addCompany("B-");
    EXPECT_NO_THROW(createProposal(db, draftFor(addCustomer("B", "", other)), other, std::string("qt-00002")));
    updateProposal(db, second, draftFor(customer), std::string("QT-00002"));  // its own number passes
    expectError([&] { updateProposal(db, 999, draftFor(customer)); }, "Proposal not found");
}

// Trace: 2 × 150 + 49.99 = 349.99, minus the discount of 20 gives 329.99. Tax at 15% is 49.4985,
// rounded to 49.5, so the total is 379.49. The due date is stored as validUntil, text is trimmed,
// and invoiceNumber is null before conversion.
TEST_F(ProposalsTest, AProposalStoresItsTotalsAndLinesAndKeepsItsStatusOnEdit) {
    InvoiceDraft d = draftFor(customer, "USD", {line(2, 150, " A "), line(1, 49.99, "B")});
    d.discount = 20;
    d.taxRate = 15;
    d.dueDate = "2025-04-01";
    d.notes = " n ";
    const std::int64_t id = createProposal(db, d, 1);
    Json p = proposal(id);
    EXPECT_EQ(p["total"], 379.49);
    EXPECT_EQ(p["tax"], 49.5);
    EXPECT_EQ(p["validUntil"], "2025-04-01");
    EXPECT_EQ(p["notes"], "n");
    EXPECT_EQ(p["status"], "draft");
    EXPECT_TRUE(p["invoiceNumber"].is_null());
    EXPECT_EQ(p["items"][0]["description"], "A");
    EXPECT_EQ(p["customer"]["nameArabic"], "أكمي");
    setProposalStatus(db, id, "sent");
    d.dueDate = "";
    // An edit keeps the status set at 198, and an empty due date becomes a null validUntil.
    updateProposal(db, id, d);
    p = proposal(id);
    EXPECT_EQ(p["status"], "sent");
    EXPECT_TRUE(p["validUntil"].is_null());
    // A missing proposal reads back as null rather than an error.
    EXPECT_TRUE(proposal(999).is_null());
}

// Only draft and sent expire, and only when validUntil is strictly before today: 03-09 expires on
// 03-10, but 03-10 does not. An empty date never expires.
TEST_F(ProposalsTest, TheDerivedStatusExpiresOnlyDraftsAndSentProposalsPastTheirDate) {
    struct Case {
        const char* status;
        const char* validUntil;
        const char* effective;
    } cases[] = {
        {"sent", "2025-03-09", "expired"},  {"draft", "2025-03-09", "expired"}, {"sent", "2025-03-10", "sent"},
        {"accepted", "2025-01-01", "accepted"}, {"rejected", "2025-01-01", "rejected"},
        {"converted", "2025-01-01", "converted"}, {"sent", "", "sent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effectiveProposalStatus(c.status, c.validUntil, "2025-03-10"), c.effective) << c.status << c.validUntil;
}

// Trace: default_due_days 30 gives 2024-01-15 + 30 = 2024-02-14. The invoice takes company 1's
// next invoice number and moves that counter to 2, and even a rejected proposal converts.
// Converting again returns the same invoice, and a converted proposal ignores status changes.
// Deleting the invoice sets the proposal to accepted with no link, and a fresh conversion then
// makes a new invoice.
TEST_F(ProposalsTest, ConversionMakesALinkedDraftInvoiceOnceUntilThatInvoiceIsDeleted) {
    db.execute("UPDATE companies SET default_due_days = 30");
    InvoiceDraft d = draftFor(customer, "USD", {line(2, 150, "Design"), line(1, 49.99, "Hosting")});
    d.items[0].descriptionArabic = "تصميم";
    d.discount = 20;
    d.taxRate = 15;
    d.notes = "Thanks";
    d.language = "bilingual";
    const std::int64_t id = createProposal(db, d, 1);
    setProposalStatus(db, id, "rejected");  // the screen disables this; the record allows it
    const std::int64_t invoiceId = convertProposalToInvoice(db, id, "2024-01-15");
    const Json inv = getInvoice(db, invoiceId);
    EXPECT_EQ(inv["invoiceNumber"], "INV-00001");
    EXPECT_EQ(inv["quotationNumber"], "QT-00001");
    EXPECT_EQ(inv["invoiceDate"], "2024-01-15");
    EXPECT_EQ(inv["dueDate"], "2024-02-14");
    EXPECT_EQ(inv["status"], "draft");
    EXPECT_EQ(inv["language"], "bilingual");
    EXPECT_EQ(inv["total"], 379.49);
    EXPECT_EQ(inv["notes"], "Thanks");
    ASSERT_EQ(inv["items"].size(), 2u);
    EXPECT_EQ(inv["items"][0]["descriptionArabic"], "تصميم");
    EXPECT_EQ(inv["items"][1]["description"], "Hosting");
    EXPECT_EQ(nextInvoiceNumber(), 2);
    Json p = proposal(id);
    EXPECT_EQ(p["status"], "converted");
    EXPECT_EQ(p["invoiceNumber"], "INV-00001");

    EXPECT_EQ(convertProposalToInvoice(db, id, "2024-01-16"), invoiceId) << "a converted proposal converts once";
    EXPECT_EQ(count("invoices"), 1);
    setProposalStatus(db, id, "draft");
    EXPECT_EQ(proposal(id)["status"], "converted") << "a converted proposal keeps its status";

    deleteInvoice(db, invoiceId);
    p = proposal(id);
    EXPECT_EQ(p["status"], "accepted");
    EXPECT_TRUE(p["invoiceId"].is_null());
    EXPECT_NE(convertProposalToInvoice(db, id, "2024-01-16"), invoiceId);
    EXPECT_EQ(count("invoices"), 1);
}

// A default of 0 days leaves the due date null; converting a missing proposal is an error.
TEST_F(ProposalsTest, WithNoDefaultDueDaysTheConvertedInvoiceHasNoDueDate) {
    db.execute("UPDATE companies SET default_due_days = 0");
    EXPECT_TRUE(getInvoice(db, convertProposalToInvoice(db, create(), "2024-01-15"))["dueDate"].is_null());
    expectError([&] { convertProposalToInvoice(db, 999, "2024-01-15"); }, "Proposal not found");
}

// The proposal's lines go with it, but the invoice keeps the quotation number it copied.
TEST_F(ProposalsTest, DeletingAProposalKeepsTheInvoiceMadeFromIt) {
    const std::int64_t id = create();
    const std::int64_t invoiceId = convertProposalToInvoice(db, id, "2024-01-15");
    deleteProposal(db, id);
    EXPECT_TRUE(proposal(id).is_null());
    EXPECT_EQ(count("proposal_items"), 0);
    EXPECT_EQ(getInvoice(db, invoiceId)["quotationNumber"], "QT-00001");
}

// With n = 2, any proposal's second line fails to insert, so both the two-line create and the
// two-line update abort with no trace.
TEST_F(ProposalsTest, AFailurePartWayThroughAWriteLeavesEverythingAsItWas) {
    const std::int64_t id = createProposal(db, draftFor(customer, "USD", {line(1, 1), line(2, 2), line(3, 3)}), 1);
    const std::string before = snapshot();

    failOnItem("proposal_items", "proposal_id", 2);
    expectError([&] { createProposal(db, draftFor(customer, "USD", {line(1, 1), line(2, 2)}), 1); },
                "injected failure");
    expectError([&] { updateProposal(db, id, draftFor(customer, "EUR", {line(4, 4), line(5, 5)}), std::string("X")); },
                "injected failure");
    EXPECT_EQ(snapshot(), before);
    stopFailing();

    // The proposal has three lines, so conversion fails on the last line copied into the invoice.
    failOnItem("invoice_items", "invoice_id", 3);  // the invoice's lines, part-way
    expectError([&] { convertProposalToInvoice(db, id, "2024-01-15"); }, "injected failure");
    EXPECT_EQ(snapshot(), before);
    stopFailing();

    failOn("UPDATE", "proposals");  // the link, after the invoice and the counter were written
    expectError([&] { convertProposalToInvoice(db, id, "2024-01-15"); }, "injected failure");
    EXPECT_EQ(snapshot(), before) << "no invoice, no line, no counter change";
}

}  // namespace
}  // namespace tallyvane
