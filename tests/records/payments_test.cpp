/*
 * Checks how payments drive an invoice's derived figures: every added or deleted payment
 * re-derives paid, balance and status. Each payment keeps its amount as entered, while paid is the
 * sum rounded in the invoice's currency. The file also covers list order, the report list, refused
 * input and rollback. The fixture gives every test one customer and one 1 × 100 USD invoice in
 * company 1, and the helpers read that invoice back after each change.
 */
#include "records/payments.h"

#include "records/invoices.h"
#include "records_fixture.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::expectError;
using test::line;

class PaymentsTest : public test::RecordsTest {
protected:
    std::int64_t customer = addCustomer("Acme");
    // Fields initialise in declaration order after the base constructor has migrated the database,
    // so the customer exists before this invoice uses it; its total and starting balance are 100.
    std::int64_t invoice = createInvoice(db, draftFor(customer, "USD", {line(1, 100)}), 1);

    // An id of 0 means the fixture invoice. The padded reference shows that references are stored
    // trimmed, as "REF-1".
    std::int64_t pay(double amount, const std::string& date = "2025-03-05", std::int64_t id = 0) {
        return addPayment(db, {id ? id : invoice, amount, date, "bankTransfer", "  REF-1 ", ""});
    }
    // Re-read on every call, so each assertion sees the state after the latest change.
    Json stored() { return getInvoice(db, invoice); }
};

// Trace: 40 gives partial with balance 60, +60 gives paid with 0, and +50 stays paid with balance
// -50. Deleting the 60 leaves 90 paid, so partial; deleting the rest leaves 0, so sent.
TEST_F(PaymentsTest, EachPaymentChangeReDerivesPaidBalanceAndStatus) {
    std::vector<std::int64_t> ids;
    ids.push_back(pay(40));
    EXPECT_EQ(stored()["status"], "partial");
    EXPECT_EQ(stored()["balance"], 60.0);
    ids.push_back(pay(60));
    EXPECT_EQ(stored()["status"], "paid");
    EXPECT_EQ(stored()["balance"], 0.0);
    ids.push_back(pay(50));
    EXPECT_EQ(stored()["status"], "paid");
    EXPECT_EQ(stored()["balance"], -50.0);
    deletePayment(db, ids[1], invoice);
    EXPECT_EQ(stored()["status"], "partial");
    EXPECT_EQ(stored()["paid"], 90.0);
    deletePayment(db, ids[0], invoice);
    deletePayment(db, ids[2], invoice);
    EXPECT_EQ(stored()["status"], "sent") << "paid back to 0 falls back to sent, also for a former draft";
    EXPECT_EQ(stored()["balance"], 100.0);
}

// 10.005 is kept as typed in the payment, but paid rounds to 10.01 for USD, so the balance is 100
// − 10.01 = 89.99.
TEST_F(PaymentsTest, AmountsAreStoredAsTypedAndThePaidSumIsRounded) {
    pay(10.005);
    EXPECT_EQ(listPayments(db, invoice)[0]["amount"], 10.005);
    EXPECT_EQ(stored()["paid"], 10.01);
    EXPECT_EQ(stored()["balance"], 89.99);
    EXPECT_EQ(listPayments(db, invoice)[0]["reference"], "REF-1");
}

// IQD rounds the same 10.005 to 10. With a payment present the currency can no longer change, but
// the lines can: 120 − 10 gives 110.
TEST_F(PaymentsTest, PaidIsTheSumOfThePaymentsRoundedInTheInvoicesCurrencyWhichThenStays) {
    const std::int64_t dinars = createInvoice(db, draftFor(customer, "IQD", {line(1, 100)}), 1);
    pay(10.005, "2025-03-05", dinars);
    EXPECT_EQ(getInvoice(db, dinars)["paid"], 10.0);
    expectError([&] { updateInvoice(db, dinars, draftFor(customer, "USD", {line(1, 100)}), std::nullopt); }, "currencyLocked");
    updateInvoice(db, dinars, draftFor(customer, "IQD", {line(1, 120)}), std::nullopt);
    EXPECT_EQ(getInvoice(db, dinars)["paid"], 10.0);
    EXPECT_EQ(getInvoice(db, dinars)["balance"], 110.0);
}

// Cancelled survives the recompute, yet paid is still re-derived, here to 0.
TEST_F(PaymentsTest, ACancelledInvoiceStaysCancelledWhenPaymentsChange) {
    const std::int64_t id = pay(30);
    setInvoiceStatus(db, invoice, "cancelled");
    deletePayment(db, id, invoice);
    EXPECT_EQ(stored()["status"], "cancelled");
    EXPECT_EQ(stored()["paid"], 0.0);
}

// The two 03-09 payments keep their order of entry (1 before 3) after the earlier 03-01 payment.
TEST_F(PaymentsTest, PaymentsListByDateThenByCreation) {
    pay(1, "2025-03-09");
    pay(2, "2025-03-01");
    pay(3, "2025-03-09");
    std::vector<double> amounts;
    for (const auto& p : listPayments(db, invoice)) amounts.push_back(p["amount"]);
    EXPECT_EQ(amounts, (std::vector<double>{2, 1, 3}));
}

// Report rows carry only amount, date and currency; company 2 has no payments.
TEST_F(PaymentsTest, TheReportListLeavesOutPaymentsOfCancelledInvoices) {
    const std::int64_t other = createInvoice(db, draftFor(customer, "IQD", {line(1, 5000)}), 1);
    pay(10);
    pay(2000, "2025-04-01", other);
    setInvoiceStatus(db, invoice, "cancelled");
    const Json list = listReportPayments(db, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (Json{{"amount", 2000.0}, {"paymentDate", "2025-04-01"}, {"currency", "IQD"}}));
    EXPECT_TRUE(listReportPayments(db, 2).empty());
}

// The recompute follows the payment's own invoice, so the fixture invoice drops back to sent with
// 0 paid.
TEST_F(PaymentsTest, DeletingRecomputesTheInvoiceThePaymentBelongedTo) {
    const std::int64_t other = createInvoice(db, draftFor(customer), 1);
    const std::int64_t id = pay(100);
    deletePayment(db, id, other);  // the caller names the wrong invoice
    EXPECT_EQ(stored()["status"], "sent");
    EXPECT_EQ(stored()["paid"], 0.0);
}

TEST_F(PaymentsTest, BadPaymentsAreRefusedWithNothingWritten) {
    const std::string before = snapshot();
    expectError([&] { pay(0); }, "Invalid argument 'amount': expected a number greater than 0");
    expectError([&] { pay(-5); }, "Invalid argument 'amount': expected a number greater than 0");
    expectError([&] { addPayment(db, {invoice, 5, "2025-01-01", "barter", "", ""}); },
                "Invalid argument 'method': expected cash, bankTransfer, card, cheque or other");
    expectError([&] { pay(5, "2025-01-01", 999); }, "Invoice not found");
    EXPECT_EQ(snapshot(), before);
}

// The trigger aborts the invoice UPDATE that follows the payment insert; an unchanged snapshot
// shows the insert was undone as well.
TEST_F(PaymentsTest, AFailureWhileRecomputingLeavesNoPayment) {
    pay(10);
    const std::string before = snapshot();
    failOn("UPDATE", "invoices");
    expectError([&] { pay(20); }, "injected failure");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace tallyvane
