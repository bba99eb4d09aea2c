#!/usr/bin/env bash
# Backup export and restore beside the sqlite3 shell's own .dump and the
# loading of that dump into a new file, and the item import of a 10,000-row
# workbook and CSV file, and the accountant's workbook of company 1 beside the
# sqlite3 shell writing the same rows as CSV: wall time and peak memory of
# each whole process.
# Targets: export <= 2 x dump, restore <= 2 x loading the dump, peak <= 250 MB
# each; the 10,000-row workbook import <= 1 s; the accountant's workbook of
# 100,000 invoices <= 5 s and <= 250 MB (company 1 holds half of the
# generated invoices: generate 200,000 for that).
#
# Usage: bench/exchange_bench.sh [build=build] [invoices=100000]
#        bench/exchange_bench.sh --smoke [build]   (tiny data, checks that every step runs)
# The generated database is kept in bench/data/invoices-N/ and reused by
# later runs of the same size (a million invoices take minutes to generate).
set -euo pipefail
smoke=0
if [ "${1:-}" = "--smoke" ]; then smoke=1; shift; fi
build=$(realpath "${1:-build}")
invoices=${2:-100000}
rows=10000
if [ $smoke = 1 ]; then invoices=50; rows=50; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ $smoke = 1 ]; then
  "$build/bench/generate_data" "$work/invoice.db" "$invoices" >/dev/null
else
  kept="$(dirname "$0")/data/invoices-$invoices"
  if [ ! -f "$kept/invoice.db" ]; then
    mkdir -p "$kept"
    "$build/bench/generate_data" "$kept/generating.db" "$invoices" >/dev/null
    sqlite3 "$kept/generating.db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
    mv "$kept/generating.db" "$kept/invoice.db"
  fi
  cp "$kept/invoice.db" "$work/invoice.db"
fi
sqlite3 "$work/invoice.db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null

# "wall-seconds peak-MB cpu-seconds" of one command, its output kept out of
# the way. The machine is shared: the CPU time (user + system) is the figure
# that does not depend on how busy it is, so ratios are given for both.
measure() {
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >"$work/out" 2>&1 || { cat "$work/out" >&2; return 1; }
  awk '{ printf "%.2f %.0f %.2f", $1, $2 / 1024, $3 + $4 }' "$work/time"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

report() {  # name, "wall MB cpu", comparison name, "wall MB cpu", factor limit
  read -r t m c <<<"$2"
  if [ -n "${3:-}" ]; then
    read -r bt bm bc <<<"$4"
    printf '%-22s %7ss (cpu %6ss) %5s MB   %-15s %7ss (cpu %6ss) %5s MB   ratio wall %s, cpu %s (limit %s), peak limit 250 MB\n' \
      "$1" "$t" "$c" "$m" "$3" "$bt" "$bc" "$bm" "$(ratio "$t" "$bt")" "$(ratio "$c" "$bc")" "$5"
  else
    printf '%-22s %7ss (cpu %6ss) %5s MB   (limit %s)\n' "$1" "$t" "$c" "$m" "$5"
  fi
}

echo "database: $invoices invoices, $(sqlite3 "$work/invoice.db" 'SELECT COUNT(*) FROM invoice_items') lines, $(du -m "$work/invoice.db" | cut -f1) MB"

dump=$(measure sh -c "sqlite3 '$work/invoice.db' .dump > '$work/dump.sql'")
export=$(measure "$build/bench/exchange_bench" export "$work/invoice.db" "$work/backup.json")
echo "backup: $(du -m "$work/backup.json" | cut -f1) MB, dump: $(du -m "$work/dump.sql" | cut -f1) MB"
report "exportBackup" "$export" "sqlite3 .dump" "$dump" "2"

# glibc hands freed memory back after each statement by default; on this
# kind of virtual machine that costs the shell a cross-CPU flush per
# statement and a million invoices' dump takes hours. Kept, the shell loads
# at its own pace: the reference is then the stricter one.
load=$(MALLOC_TRIM_THRESHOLD_=268435456 MALLOC_TOP_PAD_=16777216 measure sh -c "sqlite3 '$work/loaded.db' < '$work/dump.sql'")
restore=$(measure "$build/bench/exchange_bench" restore "$work/invoice.db" "$work/backup.json")
report "restoreBackup" "$restore" "load the dump" "$load" "2"

# The restored database holds what the export read.
for table in invoices invoice_items payments proposals; do
  a=$(sqlite3 "$work/invoice.db" "SELECT COUNT(*) FROM $table")
  b=$(sqlite3 "$work/loaded.db" "SELECT COUNT(*) FROM $table")
  [ "$a" = "$b" ] || { echo "restore lost rows of $table: $a != $b" >&2; exit 1; }
done

"$build/bench/exchange_bench" items "$work/items.xlsx" "$rows"
"$build/bench/exchange_bench" items "$work/items.csv" "$rows"
report "importItems xlsx $rows" "$(measure "$build/bench/exchange_bench" import "$work/invoice.db" "$work/items.xlsx")" "" "" "1 s"
grep -q "items $rows, errors 0" "$work/out" || { cat "$work/out" >&2; exit 1; }
report "importItems csv $rows" "$(measure "$build/bench/exchange_bench" import "$work/invoice.db" "$work/items.csv")" "" "" "-"
grep -q "items $rows, errors 0" "$work/out" || { cat "$work/out" >&2; exit 1; }

accountant_csv="SELECT i.invoice_number, i.invoice_date, i.due_date, c.name, c.name_ar, c.tax_number, i.currency, i.subtotal, i.discount, i.tax_rate, i.tax, i.total, i.paid, i.balance, i.status, i.quotation_number FROM invoices i LEFT JOIN customers c ON c.id = i.customer_id WHERE i.company_id = 1 AND i.status <> 'draft' ORDER BY i.invoice_date, i.id;
SELECT p.payment_date, i.invoice_number, c.name, i.currency, p.amount, p.method, p.reference FROM payments p JOIN invoices i ON i.id = p.invoice_id LEFT JOIN customers c ON c.id = i.customer_id WHERE i.company_id = 1 AND i.status <> 'cancelled' ORDER BY p.payment_date, p.id;"
printf '%s\n' "$accountant_csv" > "$work/accountant.sql"
csv=$(measure sh -c "sqlite3 -csv '$work/invoice.db' < '$work/accountant.sql' > '$work/accountant.csv'")
workbook=$(measure "$build/bench/exchange_bench" accountant "$work/invoice.db" "$work/accountant.xlsx")
echo "accountant's workbook: $(sqlite3 "$work/invoice.db" "SELECT COUNT(*) FROM invoices WHERE company_id = 1 AND status <> 'draft'") invoices, $(du -k "$work/accountant.xlsx" | cut -f1) KB"
report "exportInvoicesWorkbook" "$workbook" "sqlite3 -csv" "$csv" "5 s"
