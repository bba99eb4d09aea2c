#!/usr/bin/env bash
# Fuzzes the three readers of outside files (the backup reader, the CSV
# parser, the workbook reader) with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, each for a bounded time. Not part of the test
# command. Usage: scripts/fuzz.sh [seconds per target, default 60]
# Findings land in build-fuzz/findings/<target>/; the corpora grow in
# build-fuzz/corpus/<target>/ from the seeds in fuzz/seeds/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out"

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Icore)
libs=($(pkg-config --libs icu-uc libzip expat))
common=(core/text/unicode_text.cpp core/exchange/json_text.cpp core/exchange/csv_reader.cpp
  core/exchange/xlsx_reader.cpp core/exchange/item_import.cpp core/exchange/backup_tables.cpp
  core/exchange/backup_reader.cpp core/exchange/file_commands.cpp core/storage/value.cpp)

# The workbook seeds are written by openpyxl and by our own template writer's
# tests, never copied from elsewhere.
mkdir -p "$out/corpus/xlsx_fuzz"
/usr/bin/python3 tests/exchange/workbooks.py write "$out/corpus/xlsx_fuzz"

for target in backup_reader_fuzz csv_fuzz xlsx_fuzz; do
  clang++ "${flags[@]}" fuzz/$target.cpp "${common[@]}" "${libs[@]}" -o "$out/$target"
  seeds=fuzz/seeds/${target%%_*}
  [ "$target" = backup_reader_fuzz ] && seeds=fuzz/seeds/backup
  mkdir -p "$out/corpus/$target" "$out/findings/$target"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$out/corpus/$target/" 2>/dev/null || true
  echo "== $target, ${seconds}s"
  "$out/$target" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$target/" "$out/corpus/$target" 2>&1 | grep -E "stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|Done" || true
  echo "findings: $(ls "$out/findings/$target" | wc -l)"
done
