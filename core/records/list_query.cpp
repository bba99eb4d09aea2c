#include "records/list_query.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "error.h"
#include "records/documents.h"
#include "storage/database.h"

namespace tallyvane {
namespace {

bool isAscii(const unsigned char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (s[i] >= 0x80) return false;
    return true;
}

unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto* hay = sqlite3_value_text(argv[0]);
    const auto hayLen = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    const auto* needle = sqlite3_value_text(argv[1]);
    const auto needleLen = static_cast<std::size_t>(sqlite3_value_bytes(argv[1]));
    if (needleLen == 0) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    if (isAscii(hay, hayLen)) {
        // Lowering ASCII never changes its length: compare in place.
        const auto* end = hay + hayLen;
        const auto* hit = std::search(hay, end, needle, needle + needleLen,
                                      [](unsigned char h, unsigned char n) { return asciiLower(h) == n; });
        sqlite3_result_int(ctx, hit != end || needleLen == 0);
        return;
    }
    const std::string lowered = lowerText({reinterpret_cast<const char*>(hay), hayLen});
    const std::string_view n(reinterpret_cast<const char*>(needle), needleLen);
    sqlite3_result_int(ctx, lowered.find(n) != std::string::npos);
}

}  // namespace

std::string searchNeedle(std::string_view query) { return lowerText(trimmed(query)); }

void installTextSearch(Database& db) {
    const int rc = sqlite3_create_function_v2(db.handle(), "tv_contains", 2,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                              containsFunction, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw Error(sqlite3_errmsg(db.handle()));
}

ListPage pageWindow(std::int64_t total, double requestedPage, std::int64_t pageSize) {
    if (pageSize < 1) throw Error("Invalid argument 'pageSize': expected a whole number of at least 1");
    ListPage p;
    p.pageSize = pageSize;
    p.pageCount = std::max<std::int64_t>(1, (total + pageSize - 1) / pageSize);
    const double page = std::isfinite(requestedPage) ? std::trunc(requestedPage) : 1;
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
