// The list queries against the list screens' own rules, applied here to the
// whole lists the way the screens apply them.
#include <algorithm>
#include <random>

#include "records/invoices.h"
#include "text/unicode_text.h"
#include "records/money.h"
#include "records/parties.h"
#include "records/payments.h"
#include "records/proposals.h"
#include "records/reports.h"
#include "records_fixture.h"
#include "support/json_near.h"

namespace tallyvane {
namespace {

using test::draftFor;
using test::line;

// Against this day, a due date of 2025-06-14 is past and 2025-06-15 is today, which decides
// overdue and expired in the effective statuses.
const std::string today = "2025-06-15";

// The search rule over the fields a screen searches; null fields are skipped.
bool matches(const std::string& query, std::initializer_list<Json> fields) {
    if (matchesSearch(query, {})) return true;  // an empty query matches everything
    for (const Json& f : fields)
        if (f.is_string() && matchesSearch(query, {f.get<std::string>()})) return true;
    return false;
}

class ListsTest : public test::RecordsTest {
protected:
    // The names cover a plain Latin name, accented upper case, lower case with an Arabic name, and
    // an empty Latin name with only an Arabic one.
    std::vector<std::int64_t> customers = {addCustomer("Acme Trading", "أكمي"), addCustomer("ÉLODIE Café", ""),
                                           addCustomer("bob", "بوب للتجارة"), addCustomer("", "مؤسسة النور")};

    void SetUp() override {
        const char* statuses[] = {"draft", "sent", "partial", "paid", "cancelled"};
        const char* currencies[] = {"IQD", "USD", "EUR"};
        // Trace for i = 7: customer 3, USD, 2 × 107, dated 2025-02-11 and due 2025-06-14,
        // quotation QT-00003, status partial through a payment of 10. Its proposal is due
        // 2025-06-14 and rejected.
        for (int i = 0; i < 40; ++i) {
            InvoiceDraft d = draftFor(customers[i % 4], currencies[i % 3], {line(1 + i % 3, 100 + i)});
            d.invoiceDate = "2025-0" + std::to_string(1 + i % 6) + "-1" + std::to_string(i % 3);
            d.dueDate = i % 5 == 0 ? "" : i % 2 ? "2025-06-14" : "2025-06-15";
            d.quotationNumber = i % 7 == 0 ? "QT-0000" + std::to_string(i % 4) : "";
            const std::optional<std::string> typed =
                i == 5 ? std::optional<std::string>("A%B-1") : i == 6 ? std::optional<std::string>("A_B-2") : std::nullopt;
            const std::int64_t id = createInvoice(db, d, 1, "draft", typed);
            const std::string status = statuses[i % 5];
            // Every total here is at most 3 × 139 = 417, so 10 leaves a balance and 1000 overpays.
            if (status == "partial") addPayment(db, {id, 10, "2025-06-01", "cash", "", ""});
            else if (status == "paid") addPayment(db, {id, 1000, "2025-06-01", "cash", "", ""});
            else setInvoiceStatus(db, id, status);

            InvoiceDraft p = d;
            p.dueDate = i % 4 == 0 ? "" : i % 3 ? "2025-06-14" : "2025-06-16";
            const std::int64_t proposal = createProposal(db, p, 1);
            const char* proposalStatuses[] = {"draft", "sent", "accepted", "rejected"};
            setProposalStatus(db, proposal, proposalStatuses[i % 4]);
            // Proposals 0, 9, 18, 27 and 36 are converted, giving proposals with linked invoice
            // numbers to search by.
            if (i % 9 == 0) convertProposalToInvoice(db, proposal, today);
        }
        const std::int64_t other = addCompany("B-", "P-");
        // The other company's customer shares a name with company 1's, so a search leaking across
        // companies would show up as an extra row.
        createInvoice(db, draftFor(addCustomer("Acme Trading", "", other)), other);
    }

    // The expected rows keep listInvoices' order and filter on the status as seen today, so each
    // page can be cut from them by position.
    Json expectedInvoices(const std::string& search, const std::string& status) {
        Json rows = Json::array();
        for (Json inv : listInvoices(db, 1)) {
            inv["effective"] = effectiveStatus(inv["status"].get<std::string>(),
                                               inv["dueDate"].is_null() ? "" : inv["dueDate"].get<std::string>(),
                                               inv["balance"].get<double>(), today);
            if (!status.empty() && inv["effective"] != status) continue;
            if (!matches(search, {inv["invoiceNumber"], inv["quotationNumber"], inv["customerName"],
                                  inv["customerNameArabic"]}))
                continue;
            rows.push_back(inv);
        }
        return rows;
    }
    Json expectedProposals(const std::string& search, const std::string& status) {
        Json rows = Json::array();
        for (Json p : listProposals(db, 1)) {
            p["effective"] = effectiveProposalStatus(
                p["status"].get<std::string>(), p["validUntil"].is_null() ? "" : p["validUntil"].get<std::string>(), today);
            if (!status.empty() && p["effective"] != status) continue;
            if (!matches(search, {p["proposalNumber"], p["customerName"], p["customerNameArabic"], p["invoiceNumber"]}))
                continue;
            rows.push_back(p);
        }
        return rows;
    }
};

struct QueryCase {
    std::string search, status;
    double page;
    std::int64_t pageSize;
};

// Pages are truncated and then clamped to 1..pageCount, and pageCount is never below 1. With 45
// rows and a size of 10 there are 5 pages: page 99 gives 5, page 0 gives 1, and page 2.9 gives 2,
// rows 10 to 19.
void expectPage(const Json& actual, const Json& all, std::int64_t totalAll, const QueryCase& c) {
    const std::int64_t total = static_cast<std::int64_t>(all.size());
    const std::int64_t pageCount = std::max<std::int64_t>(1, (total + c.pageSize - 1) / c.pageSize);
    const std::int64_t page = std::clamp<std::int64_t>(static_cast<std::int64_t>(c.page), 1, pageCount);
    Json rows = Json::array();
    for (std::int64_t i = (page - 1) * c.pageSize; i < std::min(total, page * c.pageSize); ++i) rows.push_back(all[i]);
    const std::string label = "search '" + c.search + "' status '" + c.status + "' page " + std::to_string(c.page);
    EXPECT_EQ(actual["total"], total) << label;
    EXPECT_EQ(actual["totalAll"], totalAll) << label;
    EXPECT_EQ(actual["page"], page) << label;
    EXPECT_EQ(actual["pageCount"], pageCount) << label;
    EXPECT_EQ(actual["rows"], rows) << label;
}

TEST_F(ListsTest, TheInvoiceQueryGivesExactlyTheRowsOfTheListScreen) {
    const QueryCase cases[] = {
        {"", "", 1, 25},        {"", "", 2, 25},           {"", "", 0, 10},        {"", "", 99, 10},
        {"", "", 2.9, 10},      {"", "overdue", 1, 25},    {"", "sent", 1, 25},    {"", "partial", 1, 25},
        {"", "paid", 1, 10},    {"", "draft", 1, 25},      {"", "cancelled", 1, 25}, {"  ACME ", "", 1, 10},
        {"élodie", "", 1, 25},  {"أكمي", "", 1, 25},       {"للتجارة", "sent", 1, 25}, {"qt-0000", "", 1, 25},
        {"inv-0001", "", 1, 25}, {"%", "", 1, 25},         {"_", "", 1, 25},       {"a%b", "", 1, 25},
        {"zzz", "", 1, 25},     {"'; DROP TABLE invoices; --", "", 1, 25},
    };
    // Each case compares total, totalAll, page, pageCount and rows against the expected list.
    for (const auto& c : cases)
        expectPage(queryInvoices(db, {1, c.search, c.status, c.page, c.pageSize, today}), expectedInvoices(c.search, c.status),
                   static_cast<std::int64_t>(listInvoices(db, 1).size()), c);
    // Only A%B-1 holds a percent sign and only A_B-2 an underscore, so each search finds exactly
    // one invoice.
    EXPECT_EQ(queryInvoices(db, {1, "%", "", 1, 25, today})["total"], 1) << "% is an ordinary character";
    EXPECT_EQ(queryInvoices(db, {1, "_", "", 1, 25, today})["total"], 1) << "_ is an ordinary character";
    EXPECT_GT(queryInvoices(db, {1, "", "overdue", 1, 25, today})["total"], 0);
    // Upper- and lower-case forms of the accented name find the same invoices.
    EXPECT_EQ(queryInvoices(db, {1, "ÉLODIE", "", 1, 25, today})["total"],
              queryInvoices(db, {1, "élodie", "", 1, 25, today})["total"]);
}

// Searches of three characters or more go through the search indexes, which
// must follow every rename, renumbering and delete; shorter ones read the list.
TEST_F(ListsTest, SearchesFollowRenamesRenumberingAndDeletes) {
    // The rename removes "bob" and the old Arabic name, so searches for them must stop finding
    // this customer's invoices.
    updateCustomer(db, customers[2], {.name = "Zubair Stores", .nameArabic = "متاجر الزبير"});
    const Json acme = queryInvoices(db, {1, "acme", "", 1, 25, today})["rows"];
    deleteInvoice(db, acme[0]["id"]);
    InvoiceDraft d = draftFor(customers[0]);
    // The new number holds a double quote, which the searches below must find as an ordinary
    // character.
    updateInvoice(db, acme[1]["id"], d, std::string("ZX-\"77"));
    const std::int64_t all = static_cast<std::int64_t>(listInvoices(db, 1).size());
    // "ac", "ي" and "-0" are shorter than three characters and read the list; the rest go through
    // the indexes. Page size 4 checks two pages of each.
    for (const std::string search : {"zubair", "الزبير", "زبي", "bob", "بوب", "x-\"7", "\"77", "acme", "ac", "ي", "-0"})
        for (const double page : {1.0, 2.0})
            expectPage(queryInvoices(db, {1, search, "", page, 4, today}), expectedInvoices(search, ""), all,
                       {search, "", page, 4});
    EXPECT_EQ(queryInvoices(db, {1, "bob", "", 1, 25, today})["total"], 0);
    EXPECT_EQ(queryInvoices(db, {1, "zx-\"77", "", 1, 25, today})["total"], 1);
}

// Pages past the middle are read from the list's end: every page, the short
// last one included, must still be the screen's.
TEST_F(ListsTest, EveryPageOfEveryFilterIsTheListScreensWhicheverEndItIsReadFrom) {
    const std::int64_t invoicesAll = static_cast<std::int64_t>(listInvoices(db, 1).size());
    const std::int64_t proposalsAll = static_cast<std::int64_t>(listProposals(db, 1).size());
    const auto everyPage = [](const Json& all, std::int64_t pageSize, auto&& check) {
        // Runs from page 1 to the rounded-up page count. A size of 1 puts each row on its own
        // page; a size of 7 leaves a short last page.
        for (double page = 1; page <= static_cast<double>((all.size() + pageSize - 1) / pageSize); ++page)
            check(page, pageSize);
    };
    for (const std::string status : {"", "overdue", "sent", "partial", "draft"}) {
        const Json all = expectedInvoices("", status);
        for (const std::int64_t pageSize : {1, 7})
            everyPage(all, pageSize, [&](double page, std::int64_t size) {
                expectPage(queryInvoices(db, {1, "", status, page, size, today}), all, invoicesAll,
                           {"", status, page, size});
            });
    }
    for (const std::string status : {"", "expired", "sent", "draft"}) {
        const Json all = expectedProposals("", status);
        everyPage(all, 7, [&](double page, std::int64_t size) {
            expectPage(queryProposals(db, {1, "", status, page, size, today}), all, proposalsAll,
                       {"", status, page, size});
        });
    }
}

TEST_F(ListsTest, TheProposalQueryGivesExactlyTheRowsOfTheListScreen) {
    const QueryCase cases[] = {
        {"", "", 1, 25},        {"", "", 3, 10},          {"", "expired", 1, 25}, {"", "sent", 1, 25},
        {"", "draft", 1, 25},   {"", "accepted", 1, 25},  {"", "rejected", 1, 25}, {"", "converted", 1, 25},
        {"INV-", "", 1, 25},    {"qt-00001", "", 1, 25},  {" بوب ", "", 1, 25},    {"café", "expired", 1, 25},
        {"%", "", 1, 25},
    };
    for (const auto& c : cases)
        expectPage(queryProposals(db, {1, c.search, c.status, c.page, c.pageSize, today}),
                   expectedProposals(c.search, c.status), static_cast<std::int64_t>(listProposals(db, 1).size()), c);
    EXPECT_GT(queryProposals(db, {1, "", "expired", 1, 25, today})["total"], 0);
    EXPECT_GT(queryProposals(db, {1, "INV-", "", 1, 25, today})["total"], 0) << "found by the linked invoice number";
}

// Each query refuses the other's status: "expired" belongs to proposals only and "paid" to
// invoices only.
TEST_F(ListsTest, UnknownStatusesAndPageSizesAreRefused) {
    test::expectError([&] { queryInvoices(db, {1, "", "expired", 1, 25, today}); },
                      "Invalid argument 'status': expected draft, sent, partial, paid, overdue or cancelled");
    test::expectError([&] { queryProposals(db, {1, "", "paid", 1, 25, today}); },
                      "Invalid argument 'status': expected draft, sent, accepted, rejected, expired or converted");
    test::expectError([&] { queryInvoices(db, {1, "", "", 1, 0, today}); },
                      "Invalid argument 'pageSize': expected a whole number of at least 1");
}

TEST_F(ListsTest, AnEmptyCompanyGivesOnePageOfNothing) {
    // Company 42 has no invoices, so page 5 is clamped to 1 and even zero rows give one page.
    const Json result = queryInvoices(db, {42, "x", "", 5, 25, today});
    EXPECT_EQ(result, (Json{{"rows", Json::array()}, {"total", 0}, {"totalAll", 0}, {"page", 1}, {"pageCount", 1}}));
}

class DashboardTest : public test::RecordsTest {
protected:
    std::int64_t customer = addCustomer("Acme");

    // The status is set after creating, so each invoice is "sent" unless told otherwise.
    std::int64_t invoice(const std::string& date, const std::string& currency, double total,
                         const std::string& status = "sent", const std::string& due = "") {
        InvoiceDraft d = draftFor(customer, currency, {line(1, total)});
        d.invoiceDate = date;
        d.dueDate = due;
        const std::int64_t id = createInvoice(db, d, 1);
        setInvoiceStatus(db, id, status);
        return id;
    }
};

TEST_F(DashboardTest, OnlyDraftsGiveEmptyFiguresWhileTheyStillListAsRecent) {
    invoice("2025-01-01", "USD", 10, "draft");
    const Json f = dashboardFigures(db, 1, today);
    EXPECT_EQ(f["issued"], 0);
    EXPECT_EQ(f["invoiced"], Json::array());
    EXPECT_EQ(f["outstanding"], Json::array());
    EXPECT_EQ(f["overdue"], 0);
    ASSERT_EQ(f["recent"].size(), 1u);
    EXPECT_EQ(f["recent"][0]["effective"], "draft");
}

// Trace: six invoices are counted; the cancelled and draft EUR ones are not. USD comes first
// because its 2025-05-01 invoice is the newest counted. USD outstanding is 0.3: the overpaid
// invoice's balance of -50 counts as 0.
TEST_F(DashboardTest, FiguresArePerCurrencyInTheOrderOfTheNewestCountedInvoice) {
    invoice("2025-01-01", "IQD", 1000);
    const std::int64_t overpaid = invoice("2025-02-01", "USD", 100);
    addPayment(db, {overpaid, 150, "2025-02-02", "cash", "", ""});
    const std::int64_t cancelled = invoice("2025-03-01", "EUR", 70);
    addPayment(db, {cancelled, 20, "2025-03-02", "cash", "", ""});
    setInvoiceStatus(db, cancelled, "cancelled");
    invoice("2025-04-01", "IQD", 500, "sent", "2025-06-14");  // overdue
    invoice("2025-04-02", "IQD", 700, "sent", "2025-06-15");  // due today
    invoice("2025-05-01", "USD", 0.1);
    invoice("2025-05-01", "USD", 0.2);
    invoice("2025-05-02", "EUR", 1, "draft");
    const Json f = dashboardFigures(db, 1, today);
    EXPECT_EQ(f["issued"], 6);
    const double usd = 100.3;  // exact, not 0.0 + 0.2 + 0.1 + 100
    EXPECT_EQ(f["invoiced"], (Json::array({{{"currency", "USD"}, {"amount", usd}}, {{"currency", "IQD"}, {"amount", 2200.0}}})));
    EXPECT_EQ(f["collected"], (Json::array({{{"currency", "USD"}, {"amount", 150.0}}, {{"currency", "IQD"}, {"amount", 0.0}}})));
    EXPECT_EQ(f["outstanding"], (Json::array({{{"currency", "USD"}, {"amount", 0.3}},
                                              {{"currency", "IQD"}, {"amount", 2200.0}}})));
    EXPECT_EQ(f["overdue"], 1);
}

TEST_F(DashboardTest, TheCurrencyOrderFollowsInvoiceDatesNotTheOrderOfWriting) {
    // With USD dated later, it leads even though IQD was written afterwards.
    invoice("2025-05-01", "USD", 1);
    invoice("2025-01-01", "IQD", 1);  // written later, dated earlier
    Json f = dashboardFigures(db, 1, today);
    EXPECT_EQ(f["invoiced"][0]["currency"], "USD");
    // A date typed in another form still sorts as text does.
    invoice("2025-5-1", "EUR", 1);
    f = dashboardFigures(db, 1, today);
    EXPECT_EQ(f["invoiced"][0]["currency"], "EUR") << "\"2025-5-1\" sorts after \"2025-05-01\"";
}

// Five invoices are dated 2025-01-01 and five a day earlier. Newest first with ties broken by
// higher id gives ids 4 to 0, then 9, 8 and 7, cut at eight.
TEST_F(DashboardTest, TheRecentInvoicesAreTheEightNewestByDateThenByCreation) {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(invoice(i < 5 ? "2025-01-01" : "2024-12-31", "IQD", 1));
    const Json recent = dashboardFigures(db, 1, today)["recent"];
    ASSERT_EQ(recent.size(), 8u);
    EXPECT_EQ(recent[0]["id"], ids[4]);
    EXPECT_EQ(recent[4]["id"], ids[0]);
    EXPECT_EQ(recent[5]["id"], ids[9]);
    EXPECT_EQ(recent[0]["customerName"], "Acme");
}

// The figures by their definition over the whole list: every invoice of the
// company put in list order (date as text, newest first, then the higher id),
// counted ones summed in that order.
Json dashboardByDefinition(Database& db, std::int64_t companyId, const std::string& today) {
    Rows rows = db.select("SELECT * FROM invoices WHERE company_id = $1", {companyId});
    // Dates compare as text, newest first, and equal dates put the higher id first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const std::string da = a["invoice_date"].toText(), db = b["invoice_date"].toText();
        return da != db ? da > db : a["id"].toInt() > b["id"].toInt();
    });
    std::int64_t issued = 0, overdue = 0;
    Json invoiced = Json::array(), collected = Json::array(), outstanding = Json::array();
    // A currency's sum is added where it was first seen, so the order of currencies follows the
    // newest counted invoice.
    auto add = [](Json& sums, const std::string& currency, double amount) {
        for (auto& s : sums)
            if (s["currency"] == currency) return void(s["amount"] = s["amount"].get<double>() + amount);
        sums.push_back({{"currency", currency}, {"amount", amount}});
    };
    for (const Row& r : rows) {
        const std::string status = r["status"].toText();
        if (status == "draft" || status == "cancelled") continue;
        issued += 1;
        const std::string currency = r["currency"].toText();
        add(invoiced, currency, r["total"].toDouble());
        add(collected, currency, r["paid"].toDouble());
        // Overpaid invoices have negative balances and add nothing to outstanding rather than
        // reducing it.
        add(outstanding, currency, std::max(r["balance"].toDouble(), 0.0));
        if (effectiveStatus(status, r["due_date"].toText(), r["balance"].toDouble(), today) == "overdue") overdue += 1;
    }
    return {{"issued", issued}, {"invoiced", invoiced}, {"collected", collected}, {"outstanding", outstanding},
            {"overdue", overdue}};
}

// A generated company of a few thousand invoices: many share a date, some
// dates are typed in other forms, amounts of very different sizes, and a
// second company's invoices must stay out.
TEST_F(DashboardTest, TheFiguresEqualTheirDefinitionOnAGeneratedCompany) {
    const std::int64_t other = addCompany("OT-");
    const std::int64_t otherCustomer = addCustomer("Other", "", other);
    std::mt19937 random(20261214);
    auto pick = [&random](auto& list) { return list[random() % std::size(list)]; };
    const char* statuses[] = {"draft", "sent", "partial", "paid", "cancelled", "sent", "paid"};
    const char* currencies[] = {"IQD", "USD", "EUR", "USD"};
    const char* odd[] = {"2025-5-1", "2025-05-01x", "2024-12-31 ", "20250101"};
    const double amounts[] = {0.1, 0.2, 0.7, 1234.56, 9999999.99, 3.3, 1e7, 0.03};
    const char* dues[] = {"", "2025-06-14", "2025-06-15", "2025-06-16", "2025-01-01"};
    // The 3000 inserts are committed together before any figures are read.
    Transaction tx(db);
    for (int i = 0; i < 3000; ++i) {
        // Every tenth invoice belongs to the other company.
        const bool own = i % 10 != 0;
        // About one date in fifty is typed in an odd form, which still sorts as text.
        std::string date = random() % 50 == 0 ? pick(odd)
                                              : "2025-0" + std::to_string(1 + random() % 6) + "-1" + std::to_string(random() % 3);
        // A third of the invoices have nothing paid, and paid can exceed the total, which leaves
        // negative balances.
        const double total = pick(amounts) * (1 + random() % 3), paid = random() % 3 ? pick(amounts) : 0;
        db.insert("INSERT INTO invoices (invoice_number, invoice_date, due_date, customer_id, currency, total, paid, "
                  "balance, status, company_id) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                  {"G-" + std::to_string(i), date, std::string(pick(dues)), own ? customer : otherCustomer,
                   std::string(pick(currencies)), total, paid, total - paid, std::string(pick(statuses)),
                   own ? std::int64_t{1} : other});
    }
    tx.commit();
    for (const std::int64_t company : {std::int64_t{1}, other}) {
        Json figures = dashboardFigures(db, company, today);
        // The definition does not build the recent list, so only the summed figures are compared,
        // and within figuresNear's tolerance.
        figures.erase("recent");
        EXPECT_TRUE(figuresNear(figures, dashboardByDefinition(db, company, today))) << "company " << company;
    }
}

}  // namespace
}  // namespace tallyvane
