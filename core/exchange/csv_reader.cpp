/*
 * Splits delimited text into rows of text cells in one pass. The delimiter is chosen once, from
 * the first line only. After that, each byte extends the field, switches quoting, ends a field or
 * ends a record. endField and endRecord move the built pieces out and reset them for reuse.
 * Scanning stops once maxRows records exist.
 */
#include "exchange/csv_reader.h"

#include <algorithm>

#include "text/unicode_text.h"

namespace tallyvane {

ImportRows parseCsv(std::string_view text, std::size_t maxRows) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    const std::size_t lineEnd = text.find('\n');
    std::string_view firstLine = text.substr(0, lineEnd);
    // The CR is dropped only when an LF follows. Text with bare CR line ends has no LF, so the
    // whole text is counted as the first line.
    if (lineEnd != std::string_view::npos && !firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
    const auto semicolons = std::count(firstLine.begin(), firstLine.end(), ';');
    const auto commas = std::count(firstLine.begin(), firstLine.end(), ',');
    const auto tabs = std::count(firstLine.begin(), firstLine.end(), '\t');
    // "Text (tab delimited)" as spreadsheets save it, when tabs outnumber both.
    const char delimiter = tabs > semicolons && tabs > commas ? '\t' : semicolons > commas ? ';' : ',';

    ImportRows rows;
    ImportRow record;
    std::string field;
    bool quoted = false;
    // The field is cleared after the move, because a moved-from string is valid but unspecified.
    const auto endField = [&] { record.push_back(ImportCell::ofText(std::move(field))); field.clear(); };
    const auto endRecord = [&] {
        endField();
        rows.push_back(std::move(record));
        record.clear();
    };
    // The maxRows test stops the scan right after the record that reaches the limit, leaving the
    // rest unread.
    for (std::size_t i = 0; i < text.size() && rows.size() < maxRows; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else
                quoted = false;
        } else if (c == '"')
            quoted = true;
        else if (c == delimiter)
            endField();
        else if (c == '\n')
            endRecord();
        else if (c == '\r') {
            // CR LF is taken as one line end, not two records.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else
            field += c;
    }
    // Adds a last record that has no line end. After a trailing line end, both field and record
    // are empty, so no extra record is added.
    if ((!field.empty() || !record.empty()) && rows.size() < maxRows) endRecord();
    return rows;
}

}  // namespace tallyvane
