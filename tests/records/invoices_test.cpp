/*
 * Drives invoice records through their create, update, status, payment and delete functions, then
 * checks the results through getInvoice and through direct reads of the invoices table. The
 * InvoicesTest fixture holds one customer and small helpers. Some read the stored number and
 * status straight from the table. Others write the company's next_invoice_number counter, or
 * insert bare invoice rows so that a number is taken while the counter stays where it was. Refused
 * or failing calls are checked by comparing snapshot() before and after, to show that nothing of
 * the write remains. Failures are injected part way through a write with failOnItem or failOn and
 * switched off again with stopFailing.
 */
#include "records/invoices.h"

#include "error.h"
#include "records/payments.h"
#include "records_fixture.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::expectError;
using test::line;

class InvoicesTest : public test::RecordsTest {
protected:
    // Initialised when the fixture is built, so every draft in these tests names a customer that
    // exists.
    std::int64_t customer = addCustomer("Acme");

    // Passing no typed number asks for the automatic number; every invoice made here starts as a
    // draft.
    std::int64_t create(const std::optional<std::string>& typed = std::nullopt, std::int64_t company = 1) {
        return createInvoice(db, draftFor(customer), company, "draft", typed);
    }
    // Reads the column itself rather than getInvoice, so the text comes back exactly as stored,
    // letter case included; .front() assumes the id exists.
    std::string numberOf(std::int64_t id) {
        return db.select("SELECT invoice_number FROM invoices WHERE id = $1", {id}).front()["invoice_number"].toText();
    }
    std::string statusOf(std::int64_t id) {
        return db.select("SELECT status FROM invoices WHERE id = $1", {id}).front()["status"].toText();
    }
    // Writes the counter directly, so a test can start numbering anywhere, including at zero or
    // below.
    void setCounter(std::int64_t n, std::int64_t company = 1) {
        db.execute("UPDATE companies SET next_invoice_number = $1 WHERE id = $2", {n, company});
    }
    // Takes a number without createInvoice, so the counter is not moved and still points at or
    // below the stored number.
    void storeNumber(const std::string& number, std::int64_t company = 1) {
        db.insert("INSERT INTO invoices (invoice_number, invoice_date, customer_id, company_id) VALUES ($1, '2025-01-01', $2, $3)",
                  {number, customer, company});
    }
};

// Trace: the counter is at 7, and 7 and 8 are taken, so the proposal steps to 9. Creating the
// invoice stores INV-00009 and leaves the counter at 10, one past the number used.
TEST_F(InvoicesTest, AutomaticNumbersSkipTakenNumbersAndMoveTheCounterPastThem) {
    setCounter(7);
    storeNumber("INV-00007");
    storeNumber("INV-00008");
    const ProposedNumber proposed = proposeInvoiceNumber(db, 1);
    EXPECT_EQ(proposed.number, "INV-00009");
    EXPECT_EQ(proposed.sequence, 9);
    EXPECT_EQ(nextInvoiceNumber(), 7) << "proposing does not move the counter";
    EXPECT_EQ(numberOf(create()), "INV-00009");
    EXPECT_EQ(nextInvoiceNumber(), 10);
}

// Both 0 and -5 propose sequence 1, so any counter below one is treated as one.
TEST_F(InvoicesTest, ACounterBelowOneNumbersFromOne) {
    setCounter(0);
    EXPECT_EQ(proposeInvoiceNumber(db, 1).number, "INV-00001");
    setCounter(-5);
    EXPECT_EQ(proposeInvoiceNumber(db, 1).number, "INV-00001");
}

TEST_F(InvoicesTest, TypedNumbersAdvanceTheCounterOnlyWhenTheyAreTheAutomaticNumber) {
    struct Case {
        std::string typed;
        std::string stored;
        std::int64_t counterAfter;
    } cases[] = {
        {"  INV-00001  ", "INV-00001", 2},  // the automatic number, typed with spaces
        {"   ", "INV-00001", 2},            // blank counts as no typed number
        {"CUSTOM-1", "CUSTOM-1", 1},
        {"INV-00004", "INV-00004", 1},      // a later automatic number, typed ahead of the counter
    };
    for (const auto& c : cases) {
        // Each case starts from empty tables and a counter of 1, so the cases do not see each
        // other's numbers; lines are deleted before the invoices they belong to.
        db.executeScript("DELETE FROM invoice_items; DELETE FROM invoices; UPDATE companies SET next_invoice_number = 1");
        EXPECT_EQ(numberOf(create(c.typed)), c.stored) << c.typed;
        EXPECT_EQ(nextInvoiceNumber(), c.counterAfter) << c.typed;
    }
    // INV-00004 was typed earlier: the automatic numbering steps over it.
    setCounter(4);
    EXPECT_EQ(numberOf(create()), "INV-00005");
}

// The taken number is upper case and belongs to another company, yet a lower-case typed number is
// refused. The typed-number check therefore ignores case and spans every company.
TEST_F(InvoicesTest, ATypedNumberInUseInAnyCaseAndAnyCompanyIsRefusedWithNothingWritten) {
    const std::int64_t other = addCompany("B-");
    storeNumber("INV-00003", other);
    const std::string before = snapshot();
    expectError([&] { create(std::string("inv-00003")); }, "numberInUse");
    EXPECT_EQ(snapshot(), before);
    // The automatic check is exact: a stored inv-00003 does not take INV-00003.
    db.execute("UPDATE invoices SET invoice_number = 'inv-00003'");
    setCounter(3);
    EXPECT_EQ(proposeInvoiceNumber(db, 1).number, "INV-00003");
}

// Neither call adds an invoice row for the unknown company.
TEST_F(InvoicesTest, AnUnknownCompanyIsReported) {
    expectError([&] { proposeInvoiceNumber(db, 99); }, "Company not found");
    expectError([&] { create(std::nullopt, 99); }, "Company not found");
    EXPECT_EQ(count("invoices"), 0);
}

// Trace of the first USD case: 2×150 + 49.99 = 349.99, less a discount of 20 gives 329.99, and 15%
// of that is 49.4985, stored as 49.50, for a total of 379.49. In the second IQD case the discount
// is capped at the subtotal of 52000, so tax and total are 0. For XYZ, 1.5×2.35 gives 3.53, and
// 150% of that (5.295) gives 5.30.
TEST_F(InvoicesTest, TheTotalsFollowTheMoneyRulesWhenAnInvoiceIsCreated) {
    struct Case {
        std::string currency;
        std::vector<DraftItem> items;
        double discount, taxRate;
        double subtotal, storedDiscount, tax, total;
    } cases[] = {
        {"USD", {line(2, 150), line(1, 49.99)}, 20, 15, 349.99, 20, 49.50, 379.49},
        {"IQD", {line(3, 12500), line(2, 7250)}, 1000, 10, 52000, 1000, 5100, 56100},
        {"IQD", {line(3, 12500), line(2, 7250)}, 60000, 10, 52000, 52000, 0, 0},
        {"USD", {line(1, 333.33)}, 0, 7.5, 333.33, 0, 25.00, 358.33},
        {"USD", {line(1, 100)}, -5, -10, 100, 0, 0, 100},  // negatives count as 0
        {"XYZ", {line(1.5, 2.35)}, 0, 150, 3.53, 0, 5.30, 8.83},  // unknown code: two decimals
        {"USD", {}, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        InvoiceDraft d = draftFor(customer, c.currency, c.items);
        d.discount = c.discount;
        d.taxRate = c.taxRate;
        // createInvoice is called without a status or typed number, and every case expects the
        // invoice back as a draft.
        const Json inv = getInvoice(db, createInvoice(db, d, 1));
        EXPECT_EQ(inv["subtotal"], c.subtotal) << c.currency << " " << c.subtotal;
        EXPECT_EQ(inv["discount"], c.storedDiscount);
        EXPECT_EQ(inv["tax"], c.tax);
        EXPECT_EQ(inv["total"], c.total);
        EXPECT_EQ(inv["paid"], 0.0);
        EXPECT_EQ(inv["balance"], c.total);
        EXPECT_EQ(inv["taxRate"], c.taxRate) << "the rate is stored as typed";
        EXPECT_EQ(inv["status"], "draft");
    }
}

// Leading and trailing spaces are removed, including U+00A0 and U+3000 around the Arabic note. An
// empty due date reads back as null, and an unknown id reads back as null. The first line's total
// is 1.5×2.35 rounded to 3.53.
TEST_F(InvoicesTest, AnInvoiceReadsBackWithTrimmedTextsItsLinesInOrderAndItsCustomer) {
    InvoiceDraft d = draftFor(customer, "USD", {line(1.5, 2.35, "  First  "), line(2, 10, "Second")});
    d.items[1].descriptionArabic = " الثاني ";
    d.notes = "  pay soon ";
    d.notesArabic = "\u00a0ملاحظة\u3000";
    d.quotationNumber = " QT-00001 ";
    d.dueDate = "";
    const Json inv = getInvoice(db, createInvoice(db, d, 1));
    EXPECT_EQ(inv["notes"], "pay soon");
    EXPECT_EQ(inv["notesArabic"], "ملاحظة");
    EXPECT_EQ(inv["quotationNumber"], "QT-00001");
    EXPECT_TRUE(inv["dueDate"].is_null());
    EXPECT_FALSE(inv.contains("customerName")) << "customer names belong to list rows";
    EXPECT_EQ(inv["customer"]["name"], "Acme");
    ASSERT_EQ(inv["items"].size(), 2u);
    EXPECT_EQ(inv["items"][0]["description"], "First");
    EXPECT_EQ(inv["items"][0]["total"], 3.53);
    EXPECT_EQ(inv["items"][1]["descriptionArabic"], "الثاني");
    EXPECT_TRUE(getInvoice(db, 999).is_null());

    // Saved again with the lines swapped, they read back in the new order.
    std::swap(d.items[0], d.items[1]);
    updateInvoice(db, inv["id"], d);
    const Json again = getInvoice(db, inv["id"]);
    EXPECT_EQ(again["items"][0]["description"], "Second");
    EXPECT_EQ(again["items"][1]["description"], "First");
    // A maximum position of 1 with two lines shows that the lines were rewritten from position 0,
    // with no leftover rows from the first save.
    EXPECT_EQ(scalar("SELECT MAX(position) FROM invoice_items"), 1);
}

// Trace: 100 paid on a total of 100 gives paid. Raising the total to 150 gives partial with a
// balance of 50. Lowering it to 80 gives paid with a balance of -20, since the overpayment stays
// as a negative balance.
TEST_F(InvoicesTest, EditingKeepsThePaidAmountAndReDerivesTheStatus) {
    const std::int64_t id = create();  // total 100
    addPayment(db, {id, 100, "2025-03-02", "cash", "", ""});
    ASSERT_EQ(statusOf(id), "paid");
    updateInvoice(db, id, draftFor(customer, "USD", {line(1, 150)}));
    EXPECT_EQ(statusOf(id), "partial");
    const Json raised = getInvoice(db, id);
    EXPECT_EQ(raised["paid"], 100.0);
    EXPECT_EQ(raised["balance"], 50.0);
    updateInvoice(db, id, draftFor(customer, "USD", {line(1, 80)}));
    EXPECT_EQ(statusOf(id), "paid");
    EXPECT_EQ(getInvoice(db, id)["balance"], -20.0);
    setInvoiceStatus(db, id, "cancelled");
    updateInvoice(db, id, draftFor(customer, "USD", {line(1, 500)}));
    EXPECT_EQ(statusOf(id), "cancelled") << "a cancelled invoice stays cancelled through edits";
}

TEST_F(InvoicesTest, AnInvoiceWithPaymentsKeepsItsCurrencyAndOneWithoutMayChangeIt) {
    const std::int64_t paid = create();
    addPayment(db, {paid, 40, "2025-03-02", "cash", "", ""});
    const std::string before = snapshot();
    // One call asks for both a currency change and a new number on an invoice with a payment; the
    // whole update is refused.
    expectError([&] { updateInvoice(db, paid, draftFor(customer, "EUR"), std::string("NEW-7")); }, "currencyLocked");
    EXPECT_EQ(snapshot(), before) << "neither the currency, the lines nor the typed number were written";
    // The same currency with new lines still passes on the paid invoice.
    EXPECT_NO_THROW(updateInvoice(db, paid, draftFor(customer, "USD", {line(2, 60)})));

    const std::int64_t unpaid = create();
    updateInvoice(db, unpaid, draftFor(customer, "IQD"));
    EXPECT_EQ(getInvoice(db, unpaid)["currency"], "IQD");
}

// The requested status gives way to the payments. With 40 paid of 100, a cancelled invoice asked
// to be sent becomes partial, and with 100 paid it becomes paid. Cancelling is kept whatever has
// been paid.
TEST_F(InvoicesTest, RequestedStatusesAreAdjustedToThePayments) {
    struct Case {
        double paid;  // of a total of 100
        std::string from, requested, stored;
    } cases[] = {
        {0, "draft", "sent", "sent"},       {0, "sent", "draft", "draft"},        {40, "partial", "draft", "partial"},
        {100, "paid", "sent", "paid"},      {40, "partial", "cancelled", "cancelled"},
        {0, "cancelled", "sent", "sent"},   {40, "cancelled", "sent", "partial"}, {100, "cancelled", "sent", "paid"},
        {0, "sent", "paid", "sent"},        // asking for paid with nothing paid falls back
    };
    for (const auto& c : cases) {
        const std::int64_t id = create();
        db.execute("UPDATE invoices SET paid = $1, status = $2 WHERE id = $3", {c.paid, c.from, id});
        setInvoiceStatus(db, id, c.requested);
        EXPECT_EQ(statusOf(id), c.stored) << c.from << " -> " << c.requested << " with " << c.paid;
    }
    // An unknown id is accepted without error by both setInvoiceStatus and
    // recomputeInvoicePayments.
    EXPECT_NO_THROW(setInvoiceStatus(db, 999, "sent"));
    EXPECT_NO_THROW(recomputeInvoicePayments(db, 999));
    expectError([&] { setInvoiceStatus(db, 1, "overdue"); },
                "Invalid argument 'status': expected draft, sent, partial, paid or cancelled");
}

// The invoice's own number is left out of the in-use check, so a change of letter case alone
// passes. Another invoice's number is refused in any case.
TEST_F(InvoicesTest, RenumberingChecksOtherInvoicesButNotItself) {
    const std::int64_t first = create();   // INV-00001
    const std::int64_t second = create();  // INV-00002
    updateInvoice(db, first, draftFor(customer), std::string("inv-00001"));
    EXPECT_EQ(numberOf(first), "inv-00001") << "changing only the letter case of its own number passes";
    const std::string before = snapshot();
    expectError([&] { updateInvoice(db, second, draftFor(customer, "EUR"), std::string("INV-00001")); }, "numberInUse");
    EXPECT_EQ(snapshot(), before);
    expectError([&] { updateInvoice(db, 999, draftFor(customer)); }, "Invoice not found");
    expectError([&] { updateInvoice(db, 999, draftFor(customer), std::string("NEW-1")); }, "Invoice not found");
    // Two creates moved the counter from 1 to 3, and neither the renumbering nor the refused
    // updates changed it.
    EXPECT_EQ(nextInvoiceNumber(), 3) << "updates never touch the counter";
}

// The snapshot is taken after a valid invoice exists, so the refused update must leave that
// invoice as it was.
TEST_F(InvoicesTest, ADraftWithoutACustomerIsRefusedWithNothingWritten) {
    InvoiceDraft d = draftFor(customer);
    d.customerId.reset();
    const std::int64_t id = create();
    const std::string before = snapshot();
    expectError([&] { createInvoice(db, d, 1); }, "Customer is required");
    expectError([&] { updateInvoice(db, id, d); }, "Customer is required");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoicesTest, DeletingAnInvoiceRemovesItsLinesAndPaymentsAndReleasesItsProposal) {
    const std::int64_t id = create();
    const std::int64_t kept = create();
    addPayment(db, {id, 10, "2025-03-02", "cash", "", ""});
    addPayment(db, {kept, 10, "2025-03-02", "cash", "", ""});
    db.insert("INSERT INTO proposals (company_id, proposal_number, proposal_date, customer_id, status, invoice_id) "
              "VALUES (1, 'QT-00001', '2025-01-01', $1, 'converted', $2)",
              {customer, id});
    // The other invoice's payment must survive. The converted proposal goes back to accepted with
    // its link cleared.
    deleteInvoice(db, id);
    EXPECT_TRUE(getInvoice(db, id).is_null());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM invoice_items WHERE invoice_id = $1", {id}), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM payments WHERE invoice_id = $1", {id}), 0);
    EXPECT_EQ(count("payments"), 1);
    const auto proposal = db.select("SELECT status, invoice_id FROM proposals").front();
    EXPECT_EQ(proposal["status"].text(), "accepted");
    EXPECT_TRUE(proposal["invoice_id"].isNull());
    EXPECT_EQ(nextInvoiceNumber(), 3) << "the counter is not moved back";
}

// The first failure hits the third line of the new invoice, and the second hits the counter update
// that ends the write. In both, the snapshot matches, so the invoice row and its earlier lines are
// gone too. The next successful create still gets INV-00002.
TEST_F(InvoicesTest, AFailurePartWayThroughCreatingLeavesNoRowNoLineAndTheCounterUnchanged) {
    create();
    const std::string before = snapshot();
    const std::vector<DraftItem> lines = {line(1, 1), line(2, 2), line(3, 3), line(4, 4)};
    failOnItem("invoice_items", "invoice_id", 3);
    expectError([&] { createInvoice(db, draftFor(customer, "USD", lines), 1); }, "injected failure");
    EXPECT_EQ(snapshot(), before);
    stopFailing();
    failOn("UPDATE", "companies");  // the very last statement: the counter
    expectError([&] { createInvoice(db, draftFor(customer, "USD", lines), 1); }, "injected failure");
    EXPECT_EQ(snapshot(), before);
    stopFailing();
    EXPECT_EQ(numberOf(createInvoice(db, draftFor(customer, "USD", lines), 1)), "INV-00002");
}

TEST_F(InvoicesTest, AFailurePartWayThroughUpdatingLeavesTheInvoiceAsItWas) {
    const std::int64_t id = createInvoice(db, draftFor(customer, "USD", {line(1, 1), line(2, 2), line(3, 3)}), 1);
    const std::string before = snapshot();
    // The failure hits the second new line, after the header and number would already have
    // changed.
    failOnItem("invoice_items", "invoice_id", 2);
    expectError([&] { updateInvoice(db, id, draftFor(customer, "EUR", {line(5, 5), line(6, 6)}), std::string("NEW-7")); },
                "injected failure");
    EXPECT_EQ(snapshot(), before) << "number, header and lines all as before";
}

// Quantity and price of 1e200 each give a product of 1e400, which lies beyond the range of a
// double.
TEST_F(InvoicesTest, AmountsTooLargeToStoreAreRefused) {
    const std::string before = snapshot();
    expectError([&] { createInvoice(db, draftFor(customer, "USD", {line(1e200, 1e200)}), 1); },
                "The amounts are too large to be stored");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace tallyvane
