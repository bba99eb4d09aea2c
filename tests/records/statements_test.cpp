/*
 * Tests for the customer statement, which turns a customer's counted invoices and payments in one
 * currency into dated debit and credit entries with a running balance. The balance starts from an
 * opening amount owed before the period and ends in a closing amount. Each test builds records
 * through the fixture's helpers and then reads the JSON that customerStatement returns. The
 * statement checked covers which records count, how entries are ordered, how a currency is chosen,
 * how dates and pages are validated, and how balances are rounded.
 */
#include "records/statements.h"

#include "records/invoices.h"
#include "records/payments.h"
#include "records_fixture.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::expectError;
using test::line;

class StatementsTest : public test::RecordsTest {
protected:
    // Created when each test's fixture is constructed, so every test starts with this customer
    // already present.
    std::int64_t acme = addCustomer("Acme", "أكمي");

    // A customer of 0 means acme. Each call makes a one-line invoice whose total is the given
    // amount, then moves it to the given status.
    std::int64_t invoice(const std::string& date, double total, const std::string& status = "sent",
                         const std::string& currency = "USD", std::int64_t customer = 0) {
        InvoiceDraft d = draftFor(customer ? customer : acme, currency, {line(1, total)});
        d.invoiceDate = date;
        const std::int64_t id = createInvoice(db, d, 1);
        // The status is set after creation, so a test can make drafts, partial invoices or any
        // other status through this one helper.
        setInvoiceStatus(db, id, status);
        return id;
    }
    std::int64_t pay(std::int64_t invoiceId, double amount, const std::string& date) {
        return addPayment(db, {invoiceId, amount, date, "cash", "", ""});
    }
    // Currency defaults to "USD". Passing std::nullopt leaves the choice to customerStatement.
    Json statement(std::optional<std::string> from = std::nullopt, std::optional<std::string> to = std::nullopt,
                   std::optional<std::string> currency = "USD", std::int64_t customer = 0) {
        return customerStatement(db, customer ? customer : acme, currency, {std::move(from), std::move(to)});
    }
    // "kind number debit credit balance" per entry, in order.
    static std::vector<std::string> lines(const Json& s) {
        std::vector<std::string> out;
        // Dumping each number through Json keeps the trailing ".0" on doubles, which is why the
        // expected strings read "100.0" rather than "100".
        for (const Json& e : s["entries"])
            out.push_back(e["date"].get<std::string>() + " " + e["kind"].get<std::string>() + " " +
                          e["number"].get<std::string>() + " " + Json(e["debit"]).dump() + " " +
                          Json(e["credit"]).dump() + " " + Json(e["balance"]).dump());
        return out;
    }
};

// The opening is 500 − 200 = 300, because only the payment dated 2024-12-30 falls before the
// period. January then runs 300 − 100 = 200, 200 + 1000 = 1200 and 1200 − 250.5 = 949.5.
TEST_F(StatementsTest, WhatWasOwedBeforeThePeriodOpensItAndTheClosingAddsThePeriodsEntries) {
    const std::int64_t old = invoice("2024-11-20", 500);  // INV-00001
    pay(old, 200, "2024-12-30");
    pay(old, 100, "2025-01-02");  // an old invoice paid within the period
    const std::int64_t jan = invoice("2025-01-15", 1000);
    pay(jan, 250.5, "2025-01-31");
    invoice("2025-02-01", 70);  // after the period

    const Json s = statement("2025-01-01", "2025-01-31");
    EXPECT_EQ(s["opening"], 300.0);
    EXPECT_EQ(lines(s), (std::vector<std::string>{
                            "2025-01-02 payment INV-00001 0.0 100.0 200.0",
                            "2025-01-15 invoice INV-00002 1000.0 0.0 1200.0",
                            "2025-01-31 payment INV-00002 0.0 250.5 949.5",
                        }));
    EXPECT_EQ(s["invoiced"], 1000.0);
    EXPECT_EQ(s["paid"], 350.5);
    EXPECT_EQ(s["closing"], 949.5);
    EXPECT_EQ(s["from"], "2025-01-01");
    EXPECT_EQ(s["to"], "2025-01-31");
    EXPECT_EQ(s["customer"]["nameArabic"], "أكمي");

    // All time: nothing before, everything in it; the closing is what the invoices still owe.
    const Json all = statement();
    EXPECT_EQ(all["opening"], 0.0);
    // The six entries are three invoices (500, 1000, 70) and three payments (200, 100, 250.5).
    EXPECT_EQ(all["entries"].size(), 6u);
    EXPECT_EQ(all["closing"], 500 - 300 + 1000 - 250.5 + 70);
    EXPECT_TRUE(all["from"].is_null());
}

TEST_F(StatementsTest, DraftsCancelledInvoicesTheirPaymentsOtherCurrenciesAndOtherCustomersAreLeftOut) {
    // Drafts still take an invoice number, so the one invoice that counts ends up as INV-00005.
    invoice("2025-03-01", 10, "draft");
    const std::int64_t cancelled = invoice("2025-03-02", 20);
    pay(cancelled, 20, "2025-03-03");
    // It is cancelled after being paid, so the test also checks that a cancelled invoice's
    // existing payments are dropped.
    setInvoiceStatus(db, cancelled, "cancelled");
    const std::int64_t iqd = invoice("2025-03-04", 30000, "sent", "IQD");
    pay(iqd, 1000, "2025-03-05");
    const std::int64_t other = addCustomer("Other");
    pay(invoice("2025-03-06", 40, "sent", "USD", other), 40, "2025-03-06");
    const std::int64_t counted = invoice("2025-03-07", 50, "partial");
    pay(counted, 5, "2025-03-08");

    EXPECT_EQ(lines(statement()), (std::vector<std::string>{
                                      "2025-03-07 invoice INV-00005 50.0 0.0 50.0",
                                      "2025-03-08 payment INV-00005 0.0 5.0 45.0",
                                  }));
    const Json dinars = statement(std::nullopt, std::nullopt, "IQD");
    // The IQD statement holds the 30000 invoice and its 1000 payment, leaving a closing of 29000.
    EXPECT_EQ(dinars["closing"], 29000.0);
    EXPECT_EQ(dinars["entries"].size(), 2u);
}

TEST_F(StatementsTest, EntriesFollowTheDateThenInvoicesBeforePaymentsThenTheOrderTheyWereRecorded) {
    const std::int64_t later = invoice("2025-05-10", 100);  // INV-00001, recorded first
    const std::int64_t earlier = invoice("2025-05-01", 200);  // INV-00002
    pay(later, 30, "2025-05-10");
    pay(earlier, 20, "2025-05-10");
    const std::int64_t sameDay = invoice("2025-05-10", 300);  // INV-00003, recorded after both payments
    // This payment is dated the day before the invoices of 2025-05-10. It comes first even though
    // it was recorded last, and the balance goes 200 − 10 = 190.
    pay(sameDay, 10, "2025-05-09");

    EXPECT_EQ(lines(statement()), (std::vector<std::string>{
                                      "2025-05-01 invoice INV-00002 200.0 0.0 200.0",
                                      "2025-05-09 payment INV-00003 0.0 10.0 190.0",
                                      "2025-05-10 invoice INV-00001 100.0 0.0 290.0",
                                      "2025-05-10 invoice INV-00003 300.0 0.0 590.0",
                                      "2025-05-10 payment INV-00001 0.0 30.0 560.0",
                                      "2025-05-10 payment INV-00002 0.0 20.0 540.0",
                                  }));
}

TEST_F(StatementsTest, OnlyTheCustomersOwnCompanyCountsAndItsMostUsedCurrencyComesFirst) {
    invoice("2025-01-01", 1, "sent", "EUR");
    invoice("2025-01-02", 2, "sent", "IQD");
    invoice("2025-01-03", 3, "sent", "IQD");
    invoice("2025-01-04", 4, "draft", "USD");  // a draft makes no currency of the customer's
    // An invoice of another company naming this customer, as a damaged or hand-made file could hold.
    const std::int64_t second = addCompany("B-");
    // The raw insert skips the invoice helpers, so this row belongs to the second company while
    // naming acme as its customer.
    db.execute("INSERT INTO invoices (company_id, invoice_number, invoice_date, customer_id, currency, language, "
               "subtotal, discount, tax_rate, tax, total, paid, balance, status) "
               "VALUES ($1, 'B-1', '2025-01-05', $2, 'IQD', 'en', 9, 0, 0, 0, 9, 0, 9, 'sent')",
               {second, acme});

    const Json s = statement(std::nullopt, std::nullopt, std::nullopt);
    // IQD has two counted invoices and EUR has one. The USD draft and the other company's IQD
    // invoice are not counted.
    EXPECT_EQ(s["currencies"], (Json{"IQD", "EUR"}));
    EXPECT_EQ(s["currency"], "IQD");
    // The closing is the IQD invoices 2 + 3. The other company's 9 stays out.
    EXPECT_EQ(s["closing"], 5.0);

    // A customer without counted invoices gets the company's default currency.
    db.execute("UPDATE companies SET default_currency = 'EUR' WHERE id = 1");
    const Json fresh = statement(std::nullopt, std::nullopt, std::nullopt, addCustomer("New"));
    EXPECT_EQ(fresh["currency"], "EUR");
    EXPECT_EQ(fresh["currencies"], Json::array());
    EXPECT_EQ(fresh["entries"], Json::array());
}

TEST_F(StatementsTest, AnUnknownCustomerOrAPeriodThatEndsBeforeItStartsIsRefused) {
    expectError([&] { statement(std::nullopt, std::nullopt, "USD", 999); }, "Customer not found");
    expectError([&] { statement("2025-02-01", "2025-01-31"); },
                "Invalid argument 'from': expected a date on or before 'to'");
    // from equal to to is accepted, giving an empty statement rather than the ordering error.
    EXPECT_EQ(statement("2025-02-01", "2025-02-01")["entries"], Json::array()) << "a single day is a period";
}

TEST_F(StatementsTest, APageHoldsItsEntriesWithBalancesRunningFromTheOpeningAndCountsThemAll) {
    const std::int64_t old = invoice("2024-12-01", 100);  // before the period: the opening
    // Five payments of 10, one each on January 1 to 5. They take the balance from the opening of
    // 100 down to 50.
    for (int day = 1; day <= 5; ++day) pay(old, 10, "2025-01-0" + std::to_string(day));
    const auto paged = [&](double page, std::int64_t size) {
        return customerStatement(db, acme, std::string("USD"), {"2025-01-01", std::nullopt}, StatementPage{page, size});
    };
    const Json whole = statement("2025-01-01");

    // first is the index into the unpaged entries of the first one shown, which is (shownPage − 1)
    // × size. For example, page 3 of size 2 starts at index 4.
    const struct {
        double page;
        std::int64_t size;
        std::int64_t shownPage, first, count;
    } cases[] = {
        {2, 2, 2, 2, 2},   // the middle page: balances as on the whole statement
        {3, 2, 3, 4, 1},   // the last, shorter page
        {9, 2, 3, 4, 1},   // beyond the end: the last page
        {0, 2, 1, 0, 2},   // before the start: the first
        {1, 25, 1, 0, 5},  // one page holds them all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.size));
        const Json s = paged(c.page, c.size);
        EXPECT_EQ(s["page"], c.shownPage);
        // The page count is the ceiling of 5 / size. For size 2 that is (5 + 1) / 2 = 3.
        EXPECT_EQ(s["pageCount"], (5 + c.size - 1) / c.size);
        EXPECT_EQ(s["entryCount"], 5);
        ASSERT_EQ(s["entries"].size(), static_cast<std::size_t>(c.count));
        // Matching whole entries, balance included, shows that a page's running balance carries on
        // from the opening plus the entries on earlier pages.
        for (std::int64_t e = 0; e < c.count; ++e) EXPECT_EQ(s["entries"][e], whole["entries"][c.first + e]);
        EXPECT_EQ(s["opening"], 100.0);
        EXPECT_EQ(s["closing"], 50.0);
    }
    EXPECT_EQ(whole["entryCount"], 5);
    // Without a StatementPage the result has no page field, but it still reports entryCount.
    EXPECT_FALSE(whole.contains("page"));
    expectError([&] { paged(1, 0); }, "Invalid argument 'pageSize': expected a whole number of at least 1");
}

TEST_F(StatementsTest, BalancesAreRoundedToTheCurrencysDecimals) {
    const std::int64_t id = invoice("2025-01-01", 0.1);
    invoice("2025-01-02", 0.2);
    pay(id, 0.3, "2025-01-03");
    const Json s = statement();
    // In doubles, 0.1 + 0.2 is slightly above 0.3. Only rounding makes the balance equal 0.3, and
    // makes the closing exactly 0 after the 0.3 payment.
    EXPECT_EQ(s["entries"][1]["balance"], 0.3);
    EXPECT_EQ(s["closing"], 0.0);
}

}  // namespace
}  // namespace tallyvane
