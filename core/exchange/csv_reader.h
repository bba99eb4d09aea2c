#pragma once
// Comma-, semicolon- or tab-separated text as the item import reads it.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "exchange/import_rows.h"

namespace tallyvane {

// At most `maxRows` records of text cells, untrimmed. One leading
// byte-order mark is dropped; the delimiter is a tab when the first line (up
// to LF or CR LF) holds more tabs than semicolons and than commas, else ";"
// when it holds more semicolons than commas, else ","; quotes may open anywhere in a field and
// "" inside quotes is one quote; LF, CR and CR LF end a record outside
// quotes; an unterminated quote runs to the end; a final line end adds no
// record; an empty line is a record with one empty cell.
ImportRows parseCsv(std::string_view text, std::size_t maxRows = std::numeric_limits<std::size_t>::max());

}  // namespace tallyvane
