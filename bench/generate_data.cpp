// Writes a realistic invoice.db of a chosen size for the benchmarks: several
// companies of different sizes; customers and products named in English and
// Arabic; invoices of 1-20 lines in three currencies and every status, with
// payments that agree with their status; proposals, some converted into
// invoices. Company 1 has 10,000 customers and 10,000 products. Stored figures follow the money rules, so the database is one the
// application itself could have written. Deterministic for a given size.
//
// Usage: generate_data FILE [invoices=100000] [seed=7]
// The file is replaced. 100,000 invoices give about 1,050,000 lines.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "records/money.h"
#include "storage/database.h"
#include "storage/migrations.h"

namespace {

using tallyvane::Database;

// Wraps one prepared statement that is reused for every row of a table. Calls chain their binds,
// and run() steps, resets and returns the new rowid. sqlite3_reset keeps the bindings, so each row
// must rebind every parameter or it silently keeps the previous row's value. Any prepare or step
// error throws with the connection's message.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail();
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as "info" +
    // std::to_string(i) may be destroyed as soon as the call returns.
    Insert& text(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& real(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    Insert& integer(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Insert& null(int i) {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // The rowid is read after the reset, which leaves it unchanged; it belongs to this row because
    // this is the last insert on the connection.
    std::int64_t run() {
        if (sqlite3_step(stmt_) != SQLITE_DONE) fail();
        sqlite3_reset(stmt_);
        return sqlite3_last_insert_rowid(db_);
    }

private:
    [[noreturn]] void fail() { throw std::runtime_error(sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The same random index f picks from firstEn and firstAr, and s picks from secondEn and secondAr,
// so each English name has a matching Arabic one.
const std::array<const char*, 24> firstEn = {"Acme",   "Blue",  "Cedar",  "Delta",  "Eagle",  "Falcon", "Golden", "Harbor",
                                             "Ivory",  "Jasmine", "Karim", "Lotus", "Mosul",  "Nile",   "Oasis",  "Palm",
                                             "Quartz", "River", "Summit", "Tigris", "Union",  "Vertex", "Willow", "Zenith"};
const std::array<const char*, 8> secondEn = {"Trading", "Builders", "Foods", "Logistics",
                                             "Pharma",  "Textiles", "Media", "Engineering"};
const std::array<const char*, 24> firstAr = {"أكمي",  "الأزرق", "الأرز",  "دلتا",   "النسر",  "الصقر", "الذهبي", "الميناء",
                                             "العاج", "الياسمين", "كريم", "اللوتس", "الموصل", "النيل", "الواحة", "النخيل",
                                             "الكوارتز", "النهر", "القمة", "دجلة", "الاتحاد", "القمة", "الصفصاف", "الذروة"};
const std::array<const char*, 8> secondAr = {"للتجارة", "للمقاولات", "للأغذية", "للنقل",
                                             "للأدوية", "للنسيج",   "للإعلام", "للهندسة"};
// productEn and productAr are paired by index in the same way.
const std::array<const char*, 10> productEn = {"Consulting hour", "Steel beam", "Cement bag", "Web hosting", "Logo design",
                                               "Delivery",        "Maintenance", "Printer paper", "Office chair", "Cable"};
const std::array<const char*, 10> productAr = {"ساعة استشارة", "عارضة فولاذية", "كيس إسمنت", "استضافة مواقع", "تصميم شعار",
                                               "توصيل",         "صيانة",        "ورق طابعة",   "كرسي مكتب",   "كابل"};
// Index 0 is the currency drawn 60% of the time; the other two share the rest.
const std::array<const char*, 3> currencies = {"IQD", "USD", "EUR"};
const std::array<const char*, 5> methods = {"cash", "bankTransfer", "card", "cheque", "other"};

// Day index 0 is 2021-01-01, and the result is the date that many days later.
std::string dateOfDay(int dayIndex) { return tallyvane::addDays("2021-01-01", dayIndex); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: generate_data FILE [invoices=100000] [seed=7]\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    // std::stol and std::stoull throw on a non-numeric argument.
    const long invoiceCount = argc > 2 ? std::stol(argv[2]) : 100000;
    // Every random draw comes from this one engine in a fixed order, which is what makes the
    // output repeat for a given size and seed.
    std::mt19937_64 rng(argc > 3 ? std::stoull(argv[3]) : 7);
    auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    const auto started = std::chrono::steady_clock::now();
    // The write-ahead and shared-memory files are removed with the database so that no leftover
    // log is applied to the new file.
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    Database db(file);
    tallyvane::migrate(db);
    // All generation runs inside the single transaction begun here and committed at the end, so a
    // thrown error leaves nothing committed.
    db.executeScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; BEGIN");
    // The raw handle lets the Insert statements share this connection, and with it the open
    // transaction.
    sqlite3* h = db.handle();

    // Four companies holding 50, 25, 15 and 10 % of everything.
    const std::array<double, 4> share = {0.50, 0.25, 0.15, 0.10};
    const std::array<const char*, 4> invoicePrefix = {"INV-", "AS-", "NR-", "TG-"};
    const std::array<const char*, 4> proposalPrefix = {"QT-", "AQ-", "NQ-", "TQ-"};
    // This only renames company 1; the statement changes nothing unless a companies row with id 1
    // already exists.
    db.execute("UPDATE companies SET name = 'Tallyvane Demo Trading', name_ar = 'تالي فين للتجارة' WHERE id = 1");
    // Adds companies 2 to 4 as "Company B" to "Company D". Their default currency is currencies[c
    // % 3]: USD for c = 1, EUR for 2 and IQD for 3.
    for (int c = 1; c < 4; ++c)
        db.insert("INSERT INTO companies (name, name_ar, invoice_prefix, proposal_prefix, default_currency) "
                  "VALUES ($1, $2, $3, $4, $5)",
                  {std::string("Company ") + char('A' + c), std::string("شركة ") + firstAr[c], invoicePrefix[c],
                   proposalPrefix[c], currencies[c % 3]});

    Insert customer(h, "INSERT INTO customers (name, name_ar, email, phone, address, address_ar, company_id) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    Insert product(h, "INSERT INTO products (name, name_ar, unit, unit_price, company_id) VALUES (?1, ?2, ?3, ?4, ?5)");
    Insert invoice(h,
                   "INSERT INTO invoices (invoice_number, invoice_date, due_date, customer_id, currency, language, "
                   "subtotal, discount, tax_rate, tax, total, paid, balance, notes, notes_ar, status, company_id, "
                   "quotation_number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                   "?17, ?18)");
    Insert item(h, "INSERT INTO invoice_items (invoice_id, product_id, position, description, description_ar, quantity, "
                   "unit_price, total) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Insert payment(h, "INSERT INTO payments (invoice_id, amount, payment_date, method, reference) "
                      "VALUES (?1, ?2, ?3, ?4, ?5)");
    Insert proposal(h, "INSERT INTO proposals (company_id, proposal_number, proposal_date, valid_until, customer_id, "
                       "currency, language, subtotal, discount, tax_rate, tax, total, status, invoice_id) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    Insert proposalItem(h, "INSERT INTO proposal_items (proposal_id, product_id, position, description, description_ar, "
                           "quantity, unit_price, total) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");

    // The product's id and both names are kept so that each document line can reference the
    // product and copy its descriptions.
    struct Product {
        std::int64_t id;
        std::string name, nameAr;
        double price;
    };
    const int totalDays = 6 * 365 - 17;  // 2021-01-01 .. 2026-12-14
    const long firstCompanyParties = 10000;  // customers and products of company 1
    long lines = 0, payments = 0, proposals = 0;
    for (int c = 0; c < 4; ++c) {
        const std::int64_t companyId = c + 1;
        // The count is truncated: 100,000 invoices give 50,000, 25,000, 15,000 and 10,000. A very
        // small total can give a company zero invoices, and then both of its document loops are
        // skipped.
        const long invoices = static_cast<long>(invoiceCount * share[c]);
        // The first company is the one with years of data: pickers and lists must stay instant with it.
        const long customerCount = c == 0 ? firstCompanyParties : std::max(20L, invoices / 50);
        const long productCount = c == 0 ? firstCompanyParties : 200;
        std::vector<std::int64_t> customers;
        for (long i = 0; i < customerCount; ++i) {
            const auto f = uniform(0, 23), s = uniform(0, 7);
            const bool arabicOnly = chance(0.1);
            const std::string ar = std::string(firstAr[f]) + " " + secondAr[s];
            // In 10% of customers the name field holds the Arabic text; otherwise the index i
            // makes the English name unique.
            const std::string en = arabicOnly ? ar : std::string(firstEn[f]) + " " + secondEn[s] + " " + std::to_string(i);
            customers.push_back(customer.text(1, en)
                                    .text(2, chance(0.8) ? ar : "")
                                    .text(3, "info" + std::to_string(i) + "@example.com")
                                    .text(4, "+964 770 " + std::to_string(1000000 + i))
                                    .text(5, std::to_string(i) + " Karrada St, Baghdad")
                                    .text(6, "شارع الكرادة، بغداد")
                                    .integer(7, companyId)
                                    .run());
        }
        std::vector<Product> products;
        for (long i = 0; i < productCount; ++i) {
            const auto k = uniform(0, 9);
            // Half of the prices are divided by 100 to get cents, e.g. a draw of 12345 gives
            // 123.45 or 12345.
            Product p{0, std::string(productEn[k]) + " " + std::to_string(i), std::string(productAr[k]) + " " + std::to_string(i),
                      static_cast<double>(uniform(1, 50000)) / (chance(0.5) ? 100 : 1)};
            p.id = product.text(1, p.name).text(2, p.nameAr).text(3, "piece").real(4, p.price).integer(5, companyId).run();
            products.push_back(p);
        }

        // Builds the lines and totals of one document.
        struct Doc {
            // Each line holds the product, quantity and price. The pointers stay valid because
            // products is not changed while this company's documents are built.
            std::vector<std::tuple<const Product*, double, double>> lines;
            tallyvane::Totals totals;
            double discount, taxRate;
        };
        // Builds 1 to 20 lines. Quantities are whole numbers from 1 to 20 in 80% of lines and
        // quarter steps from 0.25 to 10 otherwise. IQD prices are the product price times ten,
        // rounded, e.g. 123.45 gives 1235. The lines, discount and tax rate are passed to
        // computeTotals for this currency.
        auto makeDoc = [&](const std::string& currency) {
            Doc d;
            const long n = uniform(1, 20);
            std::vector<tallyvane::TotalsLine> totalsLines;
            for (long k = 0; k < n; ++k) {
                const Product& p = products[uniform(0, static_cast<long>(products.size()) - 1)];
                const double quantity = chance(0.8) ? static_cast<double>(uniform(1, 20)) : uniform(1, 40) / 4.0;
                const double price = currency == "IQD" ? std::round(p.price * 10) : p.price;
                d.lines.emplace_back(&p, quantity, price);
                totalsLines.push_back({quantity, price});
            }
            d.discount = chance(0.2) ? static_cast<double>(uniform(1, 50)) : 0;
            d.taxRate = chance(0.5) ? std::array<double, 3>{5, 10, 15}[uniform(0, 2)] : 0;
            d.totals = tallyvane::computeTotals(totalsLines, d.discount, d.taxRate, 0.0, currency);
            return d;
        };
        // This is shared by invoice and proposal lines, whose two statements use the same
        // parameter layout. Positions count from 0, and each line total comes from lineTotal for
        // the document's currency.
        auto writeLines = [&](Insert& stmt, std::int64_t owner, const Doc& d, const std::string& currency) {
            int position = 0;
            for (const auto& [p, quantity, price] : d.lines)
                stmt.integer(1, owner)
                    .integer(2, p->id)
                    .integer(3, position++)
                    .text(4, p->name)
                    .text(5, p->nameAr)
                    .real(6, quantity)
                    .real(7, price)
                    .real(8, tallyvane::lineTotal(quantity, price, currency))
                    .run();
        };

        std::vector<std::int64_t> invoiceIds;
        for (long n = 1; n <= invoices; ++n) {
            // Dates grow with the sequence, as they do when invoices are written day by day.
            const int day = std::clamp<int>(static_cast<int>(n * totalDays / invoices + uniform(-10, 3)), 0, totalDays);
            const std::string date = dateOfDay(day);
            const std::string currency = currencies[chance(0.6) ? 0 : uniform(1, 2)];
            const Doc d = makeDoc(currency);
            const long roll = uniform(0, 99);
            // The status shares out of 100 are: draft 8, sent 22, partial 15, paid 47 and
            // cancelled 8.
            std::string status = roll < 8 ? "draft" : roll < 30 ? "sent" : roll < 45 ? "partial" : roll < 92 ? "paid" : "cancelled";
            // Drafts and sent invoices dated more than 120 days before the last day are mostly
            // turned into paid ones.
            if (day < totalDays - 120 && (status == "sent" || status == "draft") && chance(0.7)) status = "paid";
            // A document with no positive total cannot take a payment, so it falls back to sent;
            // this keeps the payments in agreement with the status.
            if (d.totals.total <= 0 && (status == "paid" || status == "partial")) status = "sent";
            std::vector<std::pair<double, std::string>> paid;
            // Splits the total into 1 to 3 payments. Each payment except the last is half of what
            // is left, rounded, and the last takes the rest, so the parts add up to the total: 100
            // in three parts gives 50, 25 and 25.
            if (status == "paid") {
                const int parts = static_cast<int>(uniform(1, 3));
                double left = d.totals.total;
                for (int k = 1; k <= parts; ++k) {
                    const double amount = k == parts ? left : tallyvane::roundMoney(left / 2, currency);
                    left = tallyvane::roundMoney(left - amount, currency);
                    paid.emplace_back(amount, dateOfDay(std::min(totalDays, day + static_cast<int>(uniform(0, 60)))));
                }
            } else if (status == "partial" || (status == "cancelled" && chance(0.3))) {
                paid.emplace_back(tallyvane::roundMoney(d.totals.total * uniform(20, 80) / 100.0, currency),
                                  dateOfDay(std::min(totalDays, day + static_cast<int>(uniform(0, 30)))));
            }
            double paidSum = 0;
            for (const auto& p : paid) paidSum += p.first;
            // Rounding the sum makes the stored paid amount and the balance derived from it follow
            // the currency's rule; a paid invoice ends with balance 0.
            paidSum = tallyvane::roundMoney(paidSum, currency);
            invoice.text(1, tallyvane::formatDocumentNumber(invoicePrefix[c], static_cast<double>(n), 6)).text(2, date);
            // Both branches bind parameter 3, because a binding left over from the previous row
            // would otherwise remain.
            if (chance(0.9)) invoice.text(3, dateOfDay(day + 30));
            else invoice.null(3);
            // quotation_number is bound empty here and is filled in later if a converted proposal
            // links to this invoice.
            const std::int64_t invoiceId = invoice.integer(4, customers[uniform(0, customerCount - 1)])
                                               .text(5, currency)
                                               .text(6, std::array<const char*, 3>{"en", "ar", "bilingual"}[uniform(0, 2)])
                                               .real(7, d.totals.subtotal)
                                               .real(8, d.totals.discount)
                                               .real(9, d.taxRate)
                                               .real(10, d.totals.tax)
                                               .real(11, d.totals.total)
                                               .real(12, paidSum)
                                               .real(13, tallyvane::roundMoney(d.totals.total - paidSum, currency))
                                               .text(14, chance(0.3) ? "Payment within 30 days." : "")
                                               .text(15, chance(0.3) ? "الدفع خلال ثلاثين يوماً." : "")
                                               .text(16, status)
                                               .integer(17, companyId)
                                               .text(18, "")
                                               .run();
            invoiceIds.push_back(invoiceId);
            writeLines(item, invoiceId, d, currency);
            lines += static_cast<long>(d.lines.size());
            for (const auto& [amount, when] : paid) {
                payment.integer(1, invoiceId).real(2, amount).text(3, when).text(4, methods[uniform(0, 4)]).text(5, "").run();
                ++payments;
            }
        }
        // The next number continues right after the last generated one.
        db.execute("UPDATE companies SET next_invoice_number = $1 WHERE id = $2", {invoices + 1, companyId});

        // Proposals: a third as many as invoices; about a fifth converted, each
        // linked to one of the company's invoices that then carries its number.
        const long proposalCount = invoices / 3;
        for (long n = 1; n <= proposalCount; ++n) {
            const int day = std::clamp<int>(static_cast<int>(n * totalDays / proposalCount + uniform(-10, 3)), 0, totalDays);
            const std::string currency = currencies[chance(0.6) ? 0 : uniform(1, 2)];
            const Doc d = makeDoc(currency);
            const long roll = uniform(0, 99);
            // The status shares out of 100 are: draft 15, sent 30, accepted 20, rejected 15 and
            // converted 20.
            std::string status = roll < 15 ? "draft" : roll < 45 ? "sent" : roll < 65 ? "accepted" : roll < 80 ? "rejected" : "converted";
            const std::string number = tallyvane::formatDocumentNumber(proposalPrefix[c], static_cast<double>(n), 5);
            proposal.integer(1, companyId)
                .text(2, number)
                .text(3, dateOfDay(day))
                .text(4, dateOfDay(day + 30))
                .integer(5, customers[uniform(0, customerCount - 1)])
                .text(6, currency)
                .text(7, "en")
                .real(8, d.totals.subtotal)
                .real(9, d.totals.discount)
                .real(10, d.taxRate)
                .real(11, d.totals.tax)
                .real(12, d.totals.total)
                .text(13, status);
            std::int64_t linked = 0;
            if (status == "converted") {
                // Proposal n links to invoice index 3n, 3n+1 or 3n+2. These ranges never overlap,
                // so distinct proposals get distinct invoices except where the cap of invoices - 1
                // applies. Because both sequences span the same days, each link falls near the
                // proposal's own date.
                const long target = std::min<long>(invoices - 1, n * 3 + uniform(0, 2));
                linked = invoiceIds[static_cast<std::size_t>(target)];
                proposal.integer(14, linked);
            } else {
                proposal.null(14);
            }
            const std::int64_t proposalId = proposal.run();
            writeLines(proposalItem, proposalId, d, currency);
            // Rowids assigned here are positive, so 0 means the proposal has no linked invoice.
            if (linked)
                db.execute("UPDATE invoices SET quotation_number = $1 WHERE id = $2", {number, linked});
            ++proposals;
        }
        db.execute("UPDATE companies SET next_proposal_number = $1 WHERE id = $2", {proposalCount + 1, companyId});
    }
    // No ANALYZE: the application never runs it, so neither do we.
    db.executeScript("COMMIT; PRAGMA wal_checkpoint(TRUNCATE)");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // After the checkpoint with TRUNCATE, the main file holds all the data, so its size is the
    // database size.
    std::printf("%s: %ld invoices, %ld invoice lines, %ld payments, %ld proposals in %.1f s (%.0f MB)\n",
                file.c_str(), invoiceCount, lines, payments, proposals, seconds,
                static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    return 0;
}
