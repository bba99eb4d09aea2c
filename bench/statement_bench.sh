#!/usr/bin/env bash
# customerStatement of a customer with many invoices and payments (5,000 of
# each by default), beside the same statements in the sqlite3 shell on the
# same file: the operation's median, then the shell's, per period.
#
# Usage: bench/statement_bench.sh [build=build] [invoices=5000] [runs=20]
#        bench/statement_bench.sh --smoke [build]   (tiny data, one run)
set -euo pipefail
smoke=0
if [ "${1:-}" = "--smoke" ]; then smoke=1; shift; fi
build=$(realpath "${1:-build}")
invoices=${2:-5000}
runs=${3:-20}
if [ $smoke = 1 ]; then invoices=50; runs=1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/invoice.db"

"$build/bench/statement_bench" write "$db" "$invoices"
"$build/bench/statement_bench" time "$db" "$runs"

# The operation's statements (customer, company, currencies, entries), their
# rows summed rather than printed.
statements() {  # the period's end, or NULL
  cat <<SQL
SELECT * FROM customers WHERE id = 1;
SELECT c.company_id, co.default_currency FROM customers c LEFT JOIN companies co ON co.id = c.company_id WHERE c.id = 1;
SELECT currency, COUNT(*) AS n FROM invoices WHERE customer_id = 1 AND company_id = 1 AND status NOT IN ('draft', 'cancelled') GROUP BY currency ORDER BY n DESC, currency;
SELECT count(*), sum(kind), sum(length(date)), sum(id), sum(invoice_id), sum(length(invoice_number)), sum(length(method)), sum(length(reference)), sum(amount) FROM (
SELECT 0 AS kind, invoice_date AS date, id, id AS invoice_id, invoice_number, '' AS method, '' AS reference, total AS amount FROM invoices WHERE customer_id = 1 AND company_id = 1 AND currency = 'USD' AND status NOT IN ('draft', 'cancelled') AND ($1 IS NULL OR invoice_date <= $1)
UNION ALL
SELECT 1, p.payment_date, p.id, i.id, i.invoice_number, p.method, p.reference, p.amount FROM invoices i JOIN payments p ON p.invoice_id = i.id WHERE i.customer_id = 1 AND i.company_id = 1 AND i.currency = 'USD' AND i.status <> 'cancelled' AND ($1 IS NULL OR p.payment_date <= $1)
ORDER BY date, kind, id);
SQL
}
now() { date +%s%N; }
shell() {  # name, statements: the median of RUNS shell runs, the shell's own start-up subtracted
  local times=() empty=()
  for _ in $(seq "$runs"); do
    local a b c
    a=$(now); sqlite3 "$db" <<<"$2" >/dev/null; b=$(now)
    sqlite3 "$db" <<<"SELECT 1;" >/dev/null; c=$(now)
    times+=($(( (b - a) - (c - b) )))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  awk -v n="$1" -v t="$median" 'BEGIN { printf "sqlite3 shell     %-38s the same statements: median %7.2f ms\n", n, t / 1e6 }'
}
shell "all time" "$(statements NULL)"
shell "one year" "$(statements "'2025-12-31'")"
