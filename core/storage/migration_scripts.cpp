// The statements of each migration exactly as first released. Never edit a
// released script: its checksum is recorded in every user's database.
#include "storage/migrations.h"

namespace tallyvane {
namespace {

// Creates the first five tables and their indexes, each with IF NOT EXISTS. With foreign keys
// enforced, deleting an invoice takes its items and payments with it, while deleting a product
// only clears product_id on item lines, which keep their own description, quantity and price.
// Invoice numbers are unique across the whole file, and language and status accept only the values
// their CHECK lists. Amounts are REAL; timestamps default to datetime('now'), which is UTC text.
constexpr std::string_view initialSchema = R"sql(CREATE TABLE IF NOT EXISTS customers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    name_ar TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    address_ar TEXT NOT NULL DEFAULT '',
    tax_number TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE IF NOT EXISTS products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    name_ar TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    unit TEXT NOT NULL DEFAULT '',
    unit_price REAL NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE TABLE IF NOT EXISTS invoices (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    invoice_number TEXT NOT NULL UNIQUE,
    invoice_date TEXT NOT NULL,
    due_date TEXT,
    customer_id INTEGER NOT NULL REFERENCES customers(id),
    currency TEXT NOT NULL DEFAULT 'IQD',
    language TEXT NOT NULL DEFAULT 'en' CHECK (language IN ('en', 'ar', 'bilingual')),
    subtotal REAL NOT NULL DEFAULT 0,
    discount REAL NOT NULL DEFAULT 0,
    tax_rate REAL NOT NULL DEFAULT 0,
    tax REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0,
    paid REAL NOT NULL DEFAULT 0,
    balance REAL NOT NULL DEFAULT 0,
    notes TEXT NOT NULL DEFAULT '',
    notes_ar TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'sent', 'partial', 'paid', 'cancelled')),
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX IF NOT EXISTS idx_invoices_customer ON invoices(customer_id);

CREATE INDEX IF NOT EXISTS idx_invoices_date ON invoices(invoice_date);

CREATE TABLE IF NOT EXISTS invoice_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    invoice_id INTEGER NOT NULL REFERENCES invoices(id) ON DELETE CASCADE,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    position INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL,
    description_ar TEXT NOT NULL DEFAULT '',
    quantity REAL NOT NULL DEFAULT 1,
    unit_price REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS idx_invoice_items_invoice ON invoice_items(invoice_id);

CREATE TABLE IF NOT EXISTS payments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    invoice_id INTEGER NOT NULL REFERENCES invoices(id) ON DELETE CASCADE,
    amount REAL NOT NULL,
    payment_date TEXT NOT NULL,
    method TEXT NOT NULL DEFAULT 'cash',
    reference TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX IF NOT EXISTS idx_payments_invoice ON payments(invoice_id);
)sql";

// Seeds default settings as text. key is the primary key, so INSERT OR IGNORE skips any key that
// already has a value and fills only the missing ones. Numeric settings such as '5' and '30' stay
// text until migration 3 casts them.
constexpr std::string_view settings = R"sql(CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

INSERT OR IGNORE INTO settings (key, value) VALUES
    ('language', 'en'),
    ('theme', 'light'),
    ('default_currency', 'IQD'),
    ('default_invoice_language', 'en'),
    ('invoice_prefix', 'INV-'),
    ('invoice_number_length', '5'),
    ('next_invoice_number', '1'),
    ('default_tax_rate', '0'),
    ('default_due_days', '30');
)sql";

// Moves the company details from settings into row 1 of a new companies table, then hangs every
// existing customer, product and invoice on that row. Each value falls back through COALESCE to
// the column's own default: a key never written, such as company_name, gives '', and a
// next_invoice_number of '42' becomes the integer 42. WHERE NOT EXISTS adds the row only while the
// table is empty. The new company_id columns start NULL on existing rows, and the three UPDATEs
// set them to 1. active_company_id is added only when absent.
constexpr std::string_view companies = R"sql(CREATE TABLE IF NOT EXISTS companies (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL DEFAULT '',
    name_ar TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    address_ar TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    tax_number TEXT NOT NULL DEFAULT '',
    logo TEXT NOT NULL DEFAULT '',
    invoice_prefix TEXT NOT NULL DEFAULT 'INV-',
    invoice_number_length INTEGER NOT NULL DEFAULT 5,
    next_invoice_number INTEGER NOT NULL DEFAULT 1,
    default_currency TEXT NOT NULL DEFAULT 'IQD',
    default_invoice_language TEXT NOT NULL DEFAULT 'en',
    default_tax_rate REAL NOT NULL DEFAULT 0,
    default_due_days INTEGER NOT NULL DEFAULT 30,
    default_notes TEXT NOT NULL DEFAULT '',
    default_notes_ar TEXT NOT NULL DEFAULT '',
    invoice_design TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

INSERT INTO companies (id, name, name_ar, address, address_ar, phone, email, tax_number, logo,
    invoice_prefix, invoice_number_length, next_invoice_number,
    default_currency, default_invoice_language, default_tax_rate, default_due_days,
    default_notes, default_notes_ar, invoice_design)
SELECT
    1,
    COALESCE((SELECT value FROM settings WHERE key = 'company_name'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'company_name_arabic'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'address'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'address_arabic'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'phone'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'email'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'tax_number'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'logo'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'invoice_prefix'), 'INV-'),
    CAST(COALESCE((SELECT value FROM settings WHERE key = 'invoice_number_length'), '5') AS INTEGER),
    CAST(COALESCE((SELECT value FROM settings WHERE key = 'next_invoice_number'), '1') AS INTEGER),
    COALESCE((SELECT value FROM settings WHERE key = 'default_currency'), 'IQD'),
    COALESCE((SELECT value FROM settings WHERE key = 'default_invoice_language'), 'en'),
    CAST(COALESCE((SELECT value FROM settings WHERE key = 'default_tax_rate'), '0') AS REAL),
    CAST(COALESCE((SELECT value FROM settings WHERE key = 'default_due_days'), '30') AS INTEGER),
    COALESCE((SELECT value FROM settings WHERE key = 'default_notes'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'default_notes_arabic'), ''),
    COALESCE((SELECT value FROM settings WHERE key = 'invoice_design'), '')
WHERE NOT EXISTS (SELECT 1 FROM companies);

ALTER TABLE customers ADD COLUMN company_id INTEGER REFERENCES companies(id);

ALTER TABLE products ADD COLUMN company_id INTEGER REFERENCES companies(id);

ALTER TABLE invoices ADD COLUMN company_id INTEGER REFERENCES companies(id);

UPDATE customers SET company_id = 1 WHERE company_id IS NULL;

UPDATE products SET company_id = 1 WHERE company_id IS NULL;

UPDATE invoices SET company_id = 1 WHERE company_id IS NULL;

CREATE INDEX IF NOT EXISTS idx_customers_company ON customers(company_id);

CREATE INDEX IF NOT EXISTS idx_products_company ON products(company_id);

CREATE INDEX IF NOT EXISTS idx_invoices_company ON invoices(company_id);

INSERT OR IGNORE INTO settings (key, value) VALUES ('active_company_id', '1');
)sql";

// Adds the quotation numbering fields to companies, where existing rows take 'QT-', 1 and 30 from
// the defaults, and creates the proposal tables. Proposal numbers are unique within a company, not
// across the file as invoice numbers are. invoice_id links a proposal to the invoice it became;
// deleting that invoice sets the link to NULL and keeps the proposal. Items cascade with their
// proposal and lose only the product link when a product is deleted.
constexpr std::string_view proposals = R"sql(ALTER TABLE companies ADD COLUMN proposal_prefix TEXT NOT NULL DEFAULT 'QT-';

ALTER TABLE companies ADD COLUMN next_proposal_number INTEGER NOT NULL DEFAULT 1;

ALTER TABLE companies ADD COLUMN default_validity_days INTEGER NOT NULL DEFAULT 30;

CREATE TABLE IF NOT EXISTS proposals (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    company_id INTEGER NOT NULL REFERENCES companies(id),
    proposal_number TEXT NOT NULL,
    proposal_date TEXT NOT NULL,
    valid_until TEXT,
    customer_id INTEGER NOT NULL REFERENCES customers(id),
    currency TEXT NOT NULL DEFAULT 'IQD',
    language TEXT NOT NULL DEFAULT 'en' CHECK (language IN ('en', 'ar', 'bilingual')),
    subtotal REAL NOT NULL DEFAULT 0,
    discount REAL NOT NULL DEFAULT 0,
    tax_rate REAL NOT NULL DEFAULT 0,
    tax REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0,
    notes TEXT NOT NULL DEFAULT '',
    notes_ar TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft', 'sent', 'accepted', 'rejected', 'converted')),
    invoice_id INTEGER REFERENCES invoices(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now')),
    UNIQUE (company_id, proposal_number)
);

CREATE INDEX IF NOT EXISTS idx_proposals_company ON proposals(company_id);

CREATE INDEX IF NOT EXISTS idx_proposals_customer ON proposals(customer_id);

CREATE TABLE IF NOT EXISTS proposal_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    proposal_id INTEGER NOT NULL REFERENCES proposals(id) ON DELETE CASCADE,
    product_id INTEGER REFERENCES products(id) ON DELETE SET NULL,
    position INTEGER NOT NULL DEFAULT 0,
    description TEXT NOT NULL,
    description_ar TEXT NOT NULL DEFAULT '',
    quantity REAL NOT NULL DEFAULT 1,
    unit_price REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0
);

CREATE INDEX IF NOT EXISTS idx_proposal_items_proposal ON proposal_items(proposal_id);
)sql";

// Gives every invoice the number of a proposal linked to it. If proposal QT-00003 has invoice_id
// 7, invoice 7 gets 'QT-00003'; invoices with no linked proposal keep ''. When several proposals
// point at one invoice, LIMIT 1 without ORDER BY takes one of them, with no rule for which.
constexpr std::string_view quotationNumber = R"sql(ALTER TABLE invoices ADD COLUMN quotation_number TEXT NOT NULL DEFAULT '';

UPDATE invoices
SET quotation_number = COALESCE((SELECT p.proposal_number FROM proposals p WHERE p.invoice_id = invoices.id LIMIT 1), '');
)sql";

// Adds three letterhead text columns; their '' defaults fill every existing company.
constexpr std::string_view companyLetterhead = R"sql(ALTER TABLE companies ADD COLUMN tagline TEXT NOT NULL DEFAULT '';

ALTER TABLE companies ADD COLUMN tagline_ar TEXT NOT NULL DEFAULT '';

ALTER TABLE companies ADD COLUMN website TEXT NOT NULL DEFAULT '';
)sql";

// The list screens read one company's documents newest first and search
// their numbers and customers. These indexes give that order without a sort
// and hold every searched column, so a search reads the index alone.
constexpr std::string_view listIndexes = R"sql(CREATE INDEX IF NOT EXISTS idx_invoices_company_list
    ON invoices(company_id, invoice_date, invoice_number, quotation_number, customer_id);

CREATE INDEX IF NOT EXISTS idx_proposals_company_list
    ON proposals(company_id, proposal_date, proposal_number, customer_id, invoice_id);
)sql";

// The dashboard sums every counted invoice of a company, newest first. This
// index holds exactly those rows in that order (the id breaks ties of a date)
// with every column the sums read, so they come from the index alone, in
// order, without a sort or a look into the table.
constexpr std::string_view dashboardIndex = R"sql(CREATE INDEX IF NOT EXISTS idx_invoices_company_figures
    ON invoices(company_id, invoice_date, id, currency, status, due_date, total, paid, balance)
    WHERE status NOT IN ('draft', 'cancelled');
)sql";

// Invoices state their total in words when the design says so. A company
// that has issued no document yet is new: its papers start with the words.
// Every other company keeps its papers as they were printed (a design
// without the choice reads as off).
constexpr std::string_view amountInWords = R"sql(UPDATE companies SET invoice_design = '{"showAmountInWords":true}'
WHERE invoice_design = ''
  AND NOT EXISTS (SELECT 1 FROM invoices i WHERE i.company_id = companies.id)
  AND NOT EXISTS (SELECT 1 FROM proposals p WHERE p.company_id = companies.id);
)sql";

// A typed number is checked against every number of its scope in any ASCII
// letter case; these indexes hold the numbers as that check compares them, so
// it is one seek however many documents there are.
constexpr std::string_view numberCaseIndexes = R"sql(CREATE INDEX IF NOT EXISTS idx_invoices_number_lower
    ON invoices(lower(invoice_number));

CREATE INDEX IF NOT EXISTS idx_proposals_number_lower
    ON proposals(company_id, lower(proposal_number));
)sql";

// A list page is found by walking the company's documents in list order
// (newest first, the higher id first on one date) in an index holding the
// status filter's and the search's columns, so rows before the page are
// skipped in the index without reading the table. The order indexes replace
// the list indexes, which lacked the id and the status. The status indexes
// count a status filter's rows by the status alone.
constexpr std::string_view listPageIndexes = R"sql(DROP INDEX IF EXISTS idx_invoices_company_list;

CREATE INDEX IF NOT EXISTS idx_invoices_company_order
    ON invoices(company_id, invoice_date, id, status, due_date, balance, invoice_number, quotation_number, customer_id);

CREATE INDEX IF NOT EXISTS idx_invoices_company_status ON invoices(company_id, status, due_date, balance);

DROP INDEX IF EXISTS idx_proposals_company_list;

CREATE INDEX IF NOT EXISTS idx_proposals_company_order
    ON proposals(company_id, proposal_date, id, status, valid_until, proposal_number, customer_id, invoice_id);

CREATE INDEX IF NOT EXISTS idx_proposals_company_status ON proposals(company_id, status, valid_until);
)sql";

// The report reads the payments of one year: this index finds them by date
// with the amount and the invoice to check the company against, so the cost
// follows the year's payments rather than the company's whole history.
constexpr std::string_view paymentDateIndex = R"sql(CREATE INDEX IF NOT EXISTS idx_payments_date
    ON payments(payment_date, invoice_id, amount);
)sql";

// The dashboard, the reports and the list counts read figures kept per
// company, currency, month and status instead of adding up the company's
// whole history on every call. Triggers keep them in the transaction of every
// write to invoices and payments, whichever operation makes it. Invoice
// amounts, rounded to their currency by the money rules, are kept in
// thousandths as integers, so that adding and taking away the same invoice
// leaves nothing behind; payments, stored as typed, are kept as they are.
// Beside the sums: the open invoices with a
// balance by due date (what turns overdue as days pass), each customer's
// counted invoices by year (the report's top customers), and the payments by
// month of payment.
constexpr std::string_view keptFigures = R"sql(CREATE TABLE IF NOT EXISTS invoice_figures (
    company_id INTEGER NOT NULL,
    currency TEXT NOT NULL,
    month TEXT NOT NULL,
    status TEXT NOT NULL,
    count INTEGER NOT NULL,
    total INTEGER NOT NULL,
    paid INTEGER NOT NULL,
    outstanding INTEGER NOT NULL,
    PRIMARY KEY (company_id, currency, month, status)
);

CREATE TABLE IF NOT EXISTS customer_figures (
    company_id INTEGER NOT NULL,
    currency TEXT NOT NULL,
    year TEXT NOT NULL,
    customer_id INTEGER NOT NULL,
    count INTEGER NOT NULL,
    total INTEGER NOT NULL,
    outstanding INTEGER NOT NULL,
    PRIMARY KEY (company_id, currency, year, customer_id)
);

CREATE INDEX IF NOT EXISTS idx_customer_figures_total ON customer_figures(company_id, currency, year, total);

CREATE TABLE IF NOT EXISTS invoice_dues (
    company_id INTEGER NOT NULL,
    currency TEXT NOT NULL,
    year TEXT NOT NULL,
    status TEXT NOT NULL,
    due_date TEXT NOT NULL,
    count INTEGER NOT NULL,
    total INTEGER NOT NULL,
    PRIMARY KEY (company_id, currency, year, status, due_date)
);

CREATE TABLE IF NOT EXISTS invoice_due_days (
    company_id INTEGER NOT NULL,
    due_date TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (company_id, due_date)
);

CREATE TABLE IF NOT EXISTS payment_figures (
    company_id INTEGER NOT NULL,
    currency TEXT NOT NULL,
    month TEXT NOT NULL,
    count INTEGER NOT NULL,
    amount REAL NOT NULL,
    PRIMARY KEY (company_id, currency, month)
);

CREATE TRIGGER invoice_figures_insert AFTER INSERT ON invoices BEGIN
    INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
    VALUES (IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 7), NEW.status, 1,
            CAST(round(NEW.total * 1000) AS INTEGER), CAST(round(NEW.paid * 1000) AS INTEGER), CAST(round(max(NEW.balance, 0) * 1000) AS INTEGER))
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        paid = paid + excluded.paid, outstanding = outstanding + excluded.outstanding;
    INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
    SELECT IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 4), NEW.customer_id, 1,
           CAST(round(NEW.total * 1000) AS INTEGER), CAST(round(max(NEW.balance, 0) * 1000) AS INTEGER)
    WHERE NEW.status NOT IN ('draft', 'cancelled')
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        outstanding = outstanding + excluded.outstanding;
    INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
    SELECT IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 4), NEW.status, NEW.due_date, 1, CAST(round(NEW.total * 1000) AS INTEGER)
    WHERE NEW.status IN ('sent', 'partial') AND NEW.due_date > '' AND NEW.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total;
    INSERT INTO invoice_due_days (company_id, due_date, count)
    SELECT IFNULL(NEW.company_id, 0), NEW.due_date, 1
    WHERE NEW.status IN ('sent', 'partial') AND NEW.due_date > '' AND NEW.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count;
END;

CREATE TRIGGER invoice_figures_delete AFTER DELETE ON invoices BEGIN
    INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
    VALUES (IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 7), OLD.status, -1,
            -CAST(round(OLD.total * 1000) AS INTEGER), -CAST(round(OLD.paid * 1000) AS INTEGER), -CAST(round(max(OLD.balance, 0) * 1000) AS INTEGER))
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        paid = paid + excluded.paid, outstanding = outstanding + excluded.outstanding;
    INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 4), OLD.customer_id, -1,
           -CAST(round(OLD.total * 1000) AS INTEGER), -CAST(round(max(OLD.balance, 0) * 1000) AS INTEGER)
    WHERE OLD.status NOT IN ('draft', 'cancelled')
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        outstanding = outstanding + excluded.outstanding;
    INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 4), OLD.status, OLD.due_date, -1, -CAST(round(OLD.total * 1000) AS INTEGER)
    WHERE OLD.status IN ('sent', 'partial') AND OLD.due_date > '' AND OLD.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total;
    INSERT INTO invoice_due_days (company_id, due_date, count)
    SELECT IFNULL(OLD.company_id, 0), OLD.due_date, -1
    WHERE OLD.status IN ('sent', 'partial') AND OLD.due_date > '' AND OLD.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count;
    DELETE FROM invoice_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND month = substr(OLD.invoice_date, 1, 7) AND status = OLD.status AND count = 0;
    DELETE FROM customer_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND year = substr(OLD.invoice_date, 1, 4) AND customer_id = OLD.customer_id AND count = 0;
    DELETE FROM invoice_dues WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND year = substr(OLD.invoice_date, 1, 4) AND status = OLD.status AND due_date = OLD.due_date AND count = 0;
    DELETE FROM invoice_due_days WHERE company_id = IFNULL(OLD.company_id, 0) AND due_date = OLD.due_date AND count = 0;
END;

CREATE TRIGGER invoice_figures_update
AFTER UPDATE OF company_id, currency, invoice_date, due_date, customer_id, status, total, paid, balance ON invoices BEGIN
    INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
    VALUES (IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 7), OLD.status, -1,
            -CAST(round(OLD.total * 1000) AS INTEGER), -CAST(round(OLD.paid * 1000) AS INTEGER), -CAST(round(max(OLD.balance, 0) * 1000) AS INTEGER))
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        paid = paid + excluded.paid, outstanding = outstanding + excluded.outstanding;
    INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 4), OLD.customer_id, -1,
           -CAST(round(OLD.total * 1000) AS INTEGER), -CAST(round(max(OLD.balance, 0) * 1000) AS INTEGER)
    WHERE OLD.status NOT IN ('draft', 'cancelled')
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        outstanding = outstanding + excluded.outstanding;
    INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(OLD.invoice_date, 1, 4), OLD.status, OLD.due_date, -1, -CAST(round(OLD.total * 1000) AS INTEGER)
    WHERE OLD.status IN ('sent', 'partial') AND OLD.due_date > '' AND OLD.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total;
    INSERT INTO invoice_due_days (company_id, due_date, count)
    SELECT IFNULL(OLD.company_id, 0), OLD.due_date, -1
    WHERE OLD.status IN ('sent', 'partial') AND OLD.due_date > '' AND OLD.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count;
    DELETE FROM invoice_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND month = substr(OLD.invoice_date, 1, 7) AND status = OLD.status AND count = 0;
    DELETE FROM customer_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND year = substr(OLD.invoice_date, 1, 4) AND customer_id = OLD.customer_id AND count = 0;
    DELETE FROM invoice_dues WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency
        AND year = substr(OLD.invoice_date, 1, 4) AND status = OLD.status AND due_date = OLD.due_date AND count = 0;
    DELETE FROM invoice_due_days WHERE company_id = IFNULL(OLD.company_id, 0) AND due_date = OLD.due_date AND count = 0;
    INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
    VALUES (IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 7), NEW.status, 1,
            CAST(round(NEW.total * 1000) AS INTEGER), CAST(round(NEW.paid * 1000) AS INTEGER), CAST(round(max(NEW.balance, 0) * 1000) AS INTEGER))
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        paid = paid + excluded.paid, outstanding = outstanding + excluded.outstanding;
    INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
    SELECT IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 4), NEW.customer_id, 1,
           CAST(round(NEW.total * 1000) AS INTEGER), CAST(round(max(NEW.balance, 0) * 1000) AS INTEGER)
    WHERE NEW.status NOT IN ('draft', 'cancelled')
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total,
        outstanding = outstanding + excluded.outstanding;
    INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
    SELECT IFNULL(NEW.company_id, 0), NEW.currency, substr(NEW.invoice_date, 1, 4), NEW.status, NEW.due_date, 1, CAST(round(NEW.total * 1000) AS INTEGER)
    WHERE NEW.status IN ('sent', 'partial') AND NEW.due_date > '' AND NEW.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count, total = total + excluded.total;
    INSERT INTO invoice_due_days (company_id, due_date, count)
    SELECT IFNULL(NEW.company_id, 0), NEW.due_date, 1
    WHERE NEW.status IN ('sent', 'partial') AND NEW.due_date > '' AND NEW.balance > 0
    ON CONFLICT DO UPDATE SET count = count + excluded.count;
END;

CREATE TRIGGER payment_figures_invoice_delete BEFORE DELETE ON invoices BEGIN
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(p.payment_date, 1, 7), -COUNT(*), -SUM(p.amount)
    FROM payments p WHERE p.invoice_id = OLD.id AND OLD.status <> 'cancelled' GROUP BY 3
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
    DELETE FROM payment_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency AND count = 0;
END;

CREATE TRIGGER payment_figures_invoice_update AFTER UPDATE OF company_id, currency, status ON invoices
WHEN OLD.company_id IS NOT NEW.company_id OR OLD.currency IS NOT NEW.currency
    OR (OLD.status = 'cancelled') IS NOT (NEW.status = 'cancelled') BEGIN
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(OLD.company_id, 0), OLD.currency, substr(p.payment_date, 1, 7), -COUNT(*), -SUM(p.amount)
    FROM payments p WHERE p.invoice_id = OLD.id AND OLD.status <> 'cancelled' GROUP BY 3
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
    DELETE FROM payment_figures WHERE company_id = IFNULL(OLD.company_id, 0) AND currency = OLD.currency AND count = 0;
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(NEW.company_id, 0), NEW.currency, substr(p.payment_date, 1, 7), COUNT(*), SUM(p.amount)
    FROM payments p WHERE p.invoice_id = NEW.id AND NEW.status <> 'cancelled' GROUP BY 3
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
END;

CREATE TRIGGER payment_figures_insert AFTER INSERT ON payments BEGIN
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(i.company_id, 0), i.currency, substr(NEW.payment_date, 1, 7), 1, NEW.amount
    FROM invoices i WHERE i.id = NEW.invoice_id AND i.status <> 'cancelled'
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
END;

CREATE TRIGGER payment_figures_delete AFTER DELETE ON payments BEGIN
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(i.company_id, 0), i.currency, substr(OLD.payment_date, 1, 7), -1, -OLD.amount
    FROM invoices i WHERE i.id = OLD.invoice_id AND i.status <> 'cancelled'
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
    DELETE FROM payment_figures WHERE count = 0 AND (company_id, currency, month) IN
        (SELECT IFNULL(i.company_id, 0), i.currency, substr(OLD.payment_date, 1, 7) FROM invoices i WHERE i.id = OLD.invoice_id);
END;

CREATE TRIGGER payment_figures_update AFTER UPDATE OF invoice_id, amount, payment_date ON payments BEGIN
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(i.company_id, 0), i.currency, substr(OLD.payment_date, 1, 7), -1, -OLD.amount
    FROM invoices i WHERE i.id = OLD.invoice_id AND i.status <> 'cancelled'
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
    DELETE FROM payment_figures WHERE count = 0 AND (company_id, currency, month) IN
        (SELECT IFNULL(i.company_id, 0), i.currency, substr(OLD.payment_date, 1, 7) FROM invoices i WHERE i.id = OLD.invoice_id);
    INSERT INTO payment_figures (company_id, currency, month, count, amount)
    SELECT IFNULL(i.company_id, 0), i.currency, substr(NEW.payment_date, 1, 7), 1, NEW.amount
    FROM invoices i WHERE i.id = NEW.invoice_id AND i.status <> 'cancelled'
    ON CONFLICT DO UPDATE SET count = count + excluded.count, amount = amount + excluded.amount;
END;

INSERT INTO invoice_figures (company_id, currency, month, status, count, total, paid, outstanding)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 7), status, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER)), SUM(CAST(round(paid * 1000) AS INTEGER)),
       SUM(CAST(round(max(balance, 0) * 1000) AS INTEGER))
FROM invoices GROUP BY 1, 2, 3, 4;

INSERT INTO customer_figures (company_id, currency, year, customer_id, count, total, outstanding)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 4), customer_id, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER)), SUM(CAST(round(max(balance, 0) * 1000) AS INTEGER))
FROM invoices WHERE status NOT IN ('draft', 'cancelled') GROUP BY 1, 2, 3, 4;

INSERT INTO invoice_dues (company_id, currency, year, status, due_date, count, total)
SELECT IFNULL(company_id, 0), currency, substr(invoice_date, 1, 4), status, due_date, COUNT(*),
       SUM(CAST(round(total * 1000) AS INTEGER))
FROM invoices WHERE status IN ('sent', 'partial') AND due_date > '' AND balance > 0 GROUP BY 1, 2, 3, 4, 5;

INSERT INTO invoice_due_days (company_id, due_date, count)
SELECT IFNULL(company_id, 0), due_date, COUNT(*)
FROM invoices WHERE status IN ('sent', 'partial') AND due_date > '' AND balance > 0 GROUP BY 1, 2;

INSERT INTO payment_figures (company_id, currency, month, count, amount)
SELECT IFNULL(i.company_id, 0), i.currency, substr(p.payment_date, 1, 7), COUNT(*), SUM(p.amount)
FROM payments p JOIN invoices i ON i.id = p.invoice_id WHERE i.status <> 'cancelled' GROUP BY 1, 2, 3;
)sql";

// Searches by a document's number and by a customer's names read trigram
// indexes (any three characters in a row, Arabic as well as Latin, any letter
// case) instead of every row of the company. The indexes read their texts
// from the tables themselves; these triggers keep them in step with every
// write.
constexpr std::string_view searchIndexes = R"sql(CREATE VIRTUAL TABLE IF NOT EXISTS invoice_number_search
    USING fts5(invoice_number, quotation_number, content = 'invoices', content_rowid = 'id', tokenize = 'trigram');

CREATE TRIGGER invoice_number_search_insert AFTER INSERT ON invoices BEGIN
    INSERT INTO invoice_number_search (rowid, invoice_number, quotation_number)
    VALUES (NEW.id, NEW.invoice_number, NEW.quotation_number);
END;

CREATE TRIGGER invoice_number_search_delete AFTER DELETE ON invoices BEGIN
    INSERT INTO invoice_number_search (invoice_number_search, rowid, invoice_number, quotation_number)
    VALUES ('delete', OLD.id, OLD.invoice_number, OLD.quotation_number);
END;

CREATE TRIGGER invoice_number_search_update AFTER UPDATE OF id, invoice_number, quotation_number ON invoices BEGIN
    INSERT INTO invoice_number_search (invoice_number_search, rowid, invoice_number, quotation_number)
    VALUES ('delete', OLD.id, OLD.invoice_number, OLD.quotation_number);
    INSERT INTO invoice_number_search (rowid, invoice_number, quotation_number)
    VALUES (NEW.id, NEW.invoice_number, NEW.quotation_number);
END;

CREATE VIRTUAL TABLE IF NOT EXISTS customer_name_search
    USING fts5(name, name_ar, content = 'customers', content_rowid = 'id', tokenize = 'trigram');

CREATE TRIGGER customer_name_search_insert AFTER INSERT ON customers BEGIN
    INSERT INTO customer_name_search (rowid, name, name_ar) VALUES (NEW.id, NEW.name, NEW.name_ar);
END;

CREATE TRIGGER customer_name_search_delete AFTER DELETE ON customers BEGIN
    INSERT INTO customer_name_search (customer_name_search, rowid, name, name_ar)
    VALUES ('delete', OLD.id, OLD.name, OLD.name_ar);
END;

CREATE TRIGGER customer_name_search_update AFTER UPDATE OF id, name, name_ar ON customers BEGIN
    INSERT INTO customer_name_search (customer_name_search, rowid, name, name_ar)
    VALUES ('delete', OLD.id, OLD.name, OLD.name_ar);
    INSERT INTO customer_name_search (rowid, name, name_ar) VALUES (NEW.id, NEW.name, NEW.name_ar);
END;

INSERT INTO invoice_number_search (invoice_number_search) VALUES ('rebuild');

INSERT INTO customer_name_search (customer_name_search) VALUES ('rebuild');
)sql";

// Each entry lists a number, a name and one of the scripts above, in the order they apply. Later
// scripts need earlier ones: 3 reads settings from 2, and 5 reads proposals from 4. 9 needs
// invoice_design from 3 and the proposals table. 11 drops the indexes 7 made, 13's triggers read
// company_id from 3, and 14 indexes quotation_number from 5. Script 13 creates its triggers and
// then fills its tables from the existing rows. Invoice amounts become integer thousandths there,
// so a total of 12.3456 is kept as 12346.
constexpr Migration list[] = {
    {1, "initial_schema", initialSchema},
    {2, "settings", settings},
    {3, "companies", companies},
    {4, "proposals", proposals},
    {5, "quotation_number", quotationNumber},
    {6, "company_letterhead", companyLetterhead},
    {7, "list_indexes", listIndexes},
    {8, "dashboard_index", dashboardIndex},
    {9, "amount_in_words", amountInWords},
    {10, "number_case_indexes", numberCaseIndexes},
    {11, "list_page_indexes", listPageIndexes},
    {12, "payment_date_index", paymentDateIndex},
    {13, "kept_figures", keptFigures},
    {14, "search_indexes", searchIndexes},
};

}  // namespace

// A view over the static array, so it stays valid for the whole run and copies nothing.
std::span<const Migration> migrations() { return list; }

}  // namespace tallyvane
