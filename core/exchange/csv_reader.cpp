#include "exchange/csv_reader.h"

#include <algorithm>

namespace tallyvane {

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            else if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            else if (c == 0xF4) high = 0x8F;
        }
        // The longest valid start of a sequence is replaced by one U+FFFD,
        // as the WHATWG decoder does.
        std::size_t valid = length == 0 ? 0 : 1;
        if (length && p + 1 < end && p[1] >= low && p[1] <= high) {
            valid = 2;
            while (valid < length && p + valid < end && (p[valid] & 0xC0) == 0x80) ++valid;
        }
        if (length && valid == length) out.append(reinterpret_cast<const char*>(p), length);
        else out += "\xEF\xBF\xBD";
        p += std::max<std::size_t>(valid, 1);
    }
    return out;
}

ImportRows parseCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    const std::size_t lineEnd = text.find('\n');
    std::string_view firstLine = text.substr(0, lineEnd);
    if (lineEnd != std::string_view::npos && !firstLine.empty() && firstLine.back() == '\r') firstLine.remove_suffix(1);
    const auto semicolons = std::count(firstLine.begin(), firstLine.end(), ';');
    const auto commas = std::count(firstLine.begin(), firstLine.end(), ',');
    const char delimiter = semicolons > commas ? ';' : ',';

    ImportRows rows;
    ImportRow record;
    std::string field;
    bool quoted = false;
    const auto endField = [&] { record.push_back(ImportCell::ofText(std::move(field))); field.clear(); };
    const auto endRecord = [&] {
        endField();
        rows.push_back(std::move(record));
        record.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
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
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
        } else
            field += c;
    }
    if (!field.empty() || !record.empty()) endRecord();
    return rows;
}

}  // namespace tallyvane
