/*
 * Page arithmetic for the list screens: a row count and a requested page become page, page count
 * and row offset, then the response shape.
 */
#include "records/list_query.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "error.h"

namespace tallyvane {

ListPage pageWindow(std::int64_t total, double requestedPage, std::int64_t pageSize) {
    if (pageSize < 1) throw Error("Invalid argument 'pageSize': expected a whole number of at least 1");
    ListPage p;
    p.pageSize = pageSize;
    // Rounds up, with at least one page: 51 rows at 25 give (51 + 24) / 25 = 3 pages, and 0 rows
    // give 1.
    p.pageCount = std::max<std::int64_t>(1, (total + pageSize - 1) / pageSize);
    const double page = std::isfinite(requestedPage) ? std::trunc(requestedPage) : 1;
    // A non-finite request means page 1, and 2.9 truncates to 2. Page 7 of 3 becomes 3, which
    // gives offset (3 - 1) * 25 = 50.
    p.page = page < 1 ? 1 : page > static_cast<double>(p.pageCount) ? p.pageCount : static_cast<std::int64_t>(page);
    p.offset = (p.page - 1) * pageSize;
    return p;
}

Json listResult(Json rows, std::int64_t total, std::int64_t totalAll, const ListPage& page) {
    return {{"rows", std::move(rows)},
            {"total", total},
            {"totalAll", totalAll},
            {"page", page.page},
            {"pageCount", page.pageCount}};
}

}  // namespace tallyvane
