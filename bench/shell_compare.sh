#!/usr/bin/env bash
# Times the statements behind each benchmarked operation in the sqlite3 shell,
# on the same database and with the same connection settings, so the
# operation's time can be compared with the engine's own. search_match is
# loaded from the build's libtallyvane_search.so, so the search statements are
# the very ones queryInvoices runs.
# Rows that an operation only aggregates are summed column by column rather
# than printed, so the shell does the same reading without the printing.
# Prints the median wall time of each group over RUNS runs.
# Usage: bench/shell_compare.sh path/invoice.db [runs=10] [build=build]
set -euo pipefail
db=$1
runs=${2:-10}
extension=$(realpath "${3:-build}/bench/libtallyvane_search.so")
today=2026-12-14
search="search_match('acme', i.invoice_number, i.quotation_number) OR i.customer_id IN (SELECT id FROM customers WHERE search_match('acme', name, name_ar))"
base="SELECT i.*, c.name AS customer_name, c.name_ar AS customer_name_ar FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id"
copy=$(mktemp --suffix=.db)
trap 'rm -f "$copy" "$copy-wal" "$copy-shm"' EXIT
cp "$db" "$copy"

declare -A groups
groups[queryInvoices_search]="
SELECT COUNT(*) AS n FROM invoices i WHERE i.company_id = 1 AND ($search);
SELECT COUNT(*) AS n FROM invoices WHERE company_id = 1;
$base WHERE i.company_id = 1 AND ($search) ORDER BY i.invoice_date DESC, i.id DESC LIMIT 25 OFFSET 0;"
groups[dashboardFigures]="
SELECT COUNT(*) AS n FROM invoices WHERE company_id = 1;
SELECT count(*), sum(length(invoice_date)), sum(id), sum(length(currency)), sum(length(status)), sum(length(due_date)), sum(total), sum(paid), sum(balance) FROM (SELECT invoice_date, id, currency, status, due_date, total, paid, balance FROM invoices WHERE company_id = 1 AND status NOT IN ('draft', 'cancelled') ORDER BY id);
$base WHERE i.company_id = 1 ORDER BY i.invoice_date DESC, i.id DESC LIMIT 8;"
groups[computeReportFigures]="
SELECT count(*), sum(length(invoice_date)), sum(id), sum(length(status)), sum(length(due_date)), sum(total), sum(balance), sum(customer_id) FROM (SELECT invoice_date, id, status, due_date, total, balance, customer_id FROM invoices WHERE company_id = 1 AND invoice_date >= '2025' AND invoice_date < '2025'||char(255) AND substr(invoice_date, 1, 4) = '2025' AND currency = 'IQD');
SELECT count(*), sum(amount), sum(length(payment_date)) FROM (SELECT p.amount, p.payment_date FROM payments p CROSS JOIN invoices i ON i.id = p.invoice_id WHERE i.company_id = 1 AND i.status <> 'cancelled' AND i.currency = 'IQD' AND p.payment_date >= '2025' AND p.payment_date < '2025'||char(255) AND substr(p.payment_date, 1, 4) = '2025' ORDER BY p.id);"
groups[getInvoice_50_lines]="
$base WHERE i.id = (SELECT MAX(invoice_id) FROM invoice_items);
SELECT * FROM invoice_items WHERE invoice_id = (SELECT MAX(invoice_id) FROM invoice_items) ORDER BY position, id;
SELECT * FROM customers WHERE id = 1;"
items=""
for k in $(seq 0 49); do
  items+="INSERT INTO invoice_items (invoice_id, product_id, position, description, description_ar, quantity, unit_price, total) VALUES (last_insert_rowid() * 0 + (SELECT MAX(id) FROM invoices), NULL, $k, 'Line $k', 'بند $k', 2, 12.35, 24.7);
"
done
groups[createInvoice_50_lines]="
BEGIN IMMEDIATE;
SELECT invoice_prefix, invoice_number_length, next_invoice_number FROM companies WHERE id = 1;
SELECT id FROM invoices WHERE invoice_number = 'SHELL-' || (SELECT COUNT(*) FROM invoices);
INSERT INTO invoices (invoice_number, invoice_date, due_date, customer_id, currency, language, subtotal, discount, tax_rate, tax, total, paid, balance, notes, notes_ar, status, company_id, quotation_number) VALUES ('SHELL-' || (SELECT COUNT(*) FROM invoices), '$today', NULL, 1, 'USD', 'en', 1, 0, 0, 0, 1, 0, 1, '', '', 'draft', 1, '');
DELETE FROM invoice_items WHERE invoice_id = (SELECT MAX(id) FROM invoices);
$items
UPDATE companies SET next_invoice_number = next_invoice_number + 1, updated_at = datetime('now') WHERE id = 1;
COMMIT;"

# Repetitions of each group within one shell run, so that the run lasts long
# enough to time; the run without them is subtracted.
declare -A repeat=([queryInvoices_search]=10 [dashboardFigures]=10 [computeReportFigures]=10
                   [getInvoice_50_lines]=500 [createInvoice_50_lines]=50)

now() { date +%s%N; }
for name in queryInvoices_search dashboardFigures computeReportFigures createInvoice_50_lines getInvoice_50_lines; do
  setup=$(mktemp)
  work=$(mktemp)
  {
    echo ".load $extension sqlite3_tallyvanesearch_init"
    echo "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;"
    echo "${groups[$name]}"  # a warm-up, as the benchmarks have
  } > "$setup"
  { cat "$setup"; for _ in $(seq "${repeat[$name]}"); do echo "${groups[$name]}"; done; } > "$work"
  times=()
  for _ in $(seq "$runs"); do
    t0=$(now); sqlite3 "$copy" < "$setup" > /dev/null
    t1=$(now); sqlite3 "$copy" < "$work" > /dev/null
    t2=$(now)
    times+=("$(( (t2 - t1) - (t1 - t0) ))")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" -v k="${repeat[$name]}" \
    '{ v[NR] = $1 } END { m = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2; printf "%.2f", m / k / 1e6 }')
  printf '%-24s %8s ms (median of %d runs)\n' "$name" "$median" "$runs"
  rm -f "$setup" "$work"
done
