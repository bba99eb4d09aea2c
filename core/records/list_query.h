#pragma once
// The page arithmetic of the document lists that stay instant at scale. The
// search rule itself runs inside SQLite as search_match (storage/sql_functions.h).
#include <cstdint>

#include "json.h"

namespace tallyvane {

class Database;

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
