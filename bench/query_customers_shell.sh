#!/usr/bin/env bash
# Times the statements of one queryCustomers call (search "ali", page 1 of 25
# rows, 50,000 customers) in the sqlite3 shell, with search_match loaded as an
# extension, and prints the median of RUNS calls next to the benchmark's own.
# Usage: bench/query_customers_shell.sh [build dir] [runs] [customers]
set -euo pipefail
build=${1:-build}
runs=${2:-21}
size=${3:+--customers=$3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/query_customers_bench" $size --generate="$work/invoice.db" >/dev/null
"$build/bench/query_customers_bench" $size --statements="$work/invoice.db" >"$work/call.sql"
echo "Statements of one call:"
sed 's/^/  /' "$work/call.sql"
{
  echo ".load $(realpath "$build/bench/libtallyvane_search.so") sqlite3_tallyvanesearch_init"
  echo ".output /dev/null"
  cat "$work/call.sql"  # warm the page cache, as the benchmark does
  echo ".timer on"
  for _ in $(seq "$runs"); do cat "$work/call.sql"; done
} >"$work/script.sql"
sqlite3 "$work/invoice.db" <"$work/script.sql" 2>&1 |
  awk -v per="$(grep -c ';$' "$work/call.sql")" '
    /^Run Time:/ { sum += $4; cpu += $6 + $8; if (++n % per == 0) { print sum * 1000, cpu * 1000; sum = 0; cpu = 0 } }' \
  >"$work/times"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "sqlite3 shell: median $(cut -d' ' -f1 "$work/times" | median) ms per call" \
  "(CPU $(cut -d' ' -f2 "$work/times" | median) ms) over $(wc -l <"$work/times") calls"
"$build/bench/query_customers_bench" $size --benchmark_filter='BM_QueryCustomers/search_ali_page1$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'
