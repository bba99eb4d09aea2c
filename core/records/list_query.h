#pragma once
// The shared machinery of the lists that stay instant at scale: the search
// rule carried out inside SQLite, and the page arithmetic of the list screens.
#include <cstdint>
#include <string>
#include <string_view>

#include "json.h"
#include "text/unicode_text.h"

namespace tallyvane {

class Database;

// Lower-casing is lowerText of text/unicode_text.h: the interface's own
// toLowerCase mapping.

// The search query as the rule compares it: trimmed, then lower-cased.
std::string searchNeedle(std::string_view query);

// Makes the SQL function tv_contains(text, needle) available on this
// connection: 1 when lowerText(text) contains `needle` (which the caller has
// already lowered), 0 otherwise or when text is NULL. A plain substring test,
// so % and _ are ordinary characters. Statements prepared earlier on the
// connection must not be running.
void installTextSearch(Database& db);

struct ListPage {
    std::int64_t page = 1;       // clamped to 1 .. pageCount
    std::int64_t pageCount = 1;  // at least 1
    std::int64_t pageSize = 25;
    std::int64_t offset = 0;     // rows before the page
};

// The page the list screens show for `total` rows: the requested page
// truncated to a whole number and clamped to 1 .. pageCount. Fails when
// pageSize is not a positive whole number.
ListPage pageWindow(std::int64_t total, double requestedPage, std::int64_t pageSize);

// {rows, total, totalAll, page, pageCount}
Json listResult(Json rows, std::int64_t total, std::int64_t totalAll, const ListPage& page);

}  // namespace tallyvane
