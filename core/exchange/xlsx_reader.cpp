/*
 * Reads the cells of one worksheet from an .xlsx package held in memory. Package opens the zip
 * archive and streams each XML part through expat into XmlEvents callbacks, within a size limit.
 * readXlsxRows follows the relationships to the workbook part, picks the sheet named Items or else
 * the first sheet, and loads the shared strings. readSheet then places each cell by its reference
 * into 1-based rows. Malformed, oversized or unexpected input ends as UnreadableFile, and so do
 * allocation failures caught at the top.
 */
#include "exchange/xlsx_reader.h"

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// Limits far above any item list (a 10,000-row sheet is about 2 MB of XML)
// and low enough that a hostile file costs little time and memory.
constexpr std::uint64_t maxSmallPart = 4u << 20;        // workbook, relationships
// Like maxSmallPart, which is 4 MiB, this counts unpacked bytes: 32 MiB here and 128 MiB for a
// sheet.
constexpr std::uint64_t maxSharedStrings = 32u << 20;   // unpacked bytes
constexpr std::uint64_t maxSheet = 128u << 20;          // unpacked bytes
constexpr std::size_t maxStringCount = 500'000;
// This counts the entries rows are grown to, so a lone cell far to the right costs every slot to
// its left.
constexpr std::size_t maxCellSlots = 2'000'000;         // cells kept, gaps included
constexpr std::size_t maxRow = 1'048'576;               // the format's own limits
constexpr std::size_t maxColumn = 16'384;

[[noreturn]] void unreadable() { throw UnreadableFile(); }

// Element and attribute names arrive as "namespace|local"; only the local
// part matters here, whatever prefix a writer chose.
std::string_view localName(const char* name) {
    // With the '|' separator, expat gives namespaced names as "uri|local". Taking the text after
    // the last bar leaves the local part, and a name with no bar is used whole.
    const char* bar = std::strrchr(name, '|');
    return bar ? bar + 1 : name;
}

const char* attribute(const char** attributes, std::string_view local) {
    // expat passes attributes as a null-terminated array of name and value pairs.
    for (const char** a = attributes; *a; a += 2)
        if (localName(a[0]) == local) return a[1];
    return nullptr;
}

struct XmlEvents {
    std::function<void(std::string_view, const char**)> start;
    std::function<void(std::string_view)> end;
    std::function<void(std::string_view)> text;
};

// Streams one part of the package through expat, refusing document type
// declarations (no entity of any kind) and parts that unpack past `limit`.
// Nothing happens for a part that is absent when `optional`.
class Package {
public:
    explicit Package(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        // The source reads `bytes` in place, so they must outlive the Package.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (!source) unreadable();
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!archive_) {
            // When opening fails, the source still belongs to the caller and is freed here. On
            // success, the archive owns it.
            zip_source_free(source);
            unreadable();
        }
    }
    ~Package() { zip_discard(archive_); }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const std::string& name) const { return zip_name_locate(archive_, name.c_str(), 0) >= 0; }

    // Fails with UnreadableFile when the part is absent, so callers that allow absence check has()
    // first.
    void parse(const std::string& name, std::uint64_t limit, const XmlEvents& events) {
        zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
        if (!file) unreadable();
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
        XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
        if (!parser) unreadable();
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parserCloser(parser, XML_ParserFree);
        Context context{events, parser, nullptr};
        XML_SetUserData(parser, &context);
        XML_SetElementHandler(
            parser,
            [](void* data, const XML_Char* name, const XML_Char** attributes) {
                guarded(data, [&](const XmlEvents& e) {
                    if (e.start) e.start(localName(name), attributes);
                });
            },
            [](void* data, const XML_Char* name) {
                guarded(data, [&](const XmlEvents& e) {
                    if (e.end) e.end(localName(name));
                });
            });
        XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
            guarded(data, [&](const XmlEvents& e) {
                if (e.text) e.text(std::string_view(text, static_cast<std::size_t>(length)));
            });
        });
        // Workbooks never declare a document type; one that does is hostile.
        XML_SetStartDoctypeDeclHandler(parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
            guarded(data, [](const XmlEvents&) { unreadable(); });
        });
        // The part is read in 64 KiB chunks. The unpacked total is checked before each chunk is
        // parsed, so no more than `limit` bytes are ever parsed.
        char buffer[64 * 1024];
        std::uint64_t total = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) unreadable();
            total += static_cast<std::uint64_t>(n);
            if (total > limit) unreadable();
            // A read of zero bytes marks the end. XML_Parse is then told the input is final, so an
            // unclosed document fails.
            const bool parsed = XML_Parse(parser, buffer, static_cast<int>(n), n == 0) == XML_STATUS_OK;
            // A handler's own error is checked before the parse status, because stopping the
            // parser also makes XML_Parse fail. This way the handler's exception is the one that
            // escapes.
            if (context.failure) std::rethrow_exception(context.failure);
            if (!parsed) unreadable();
            if (n == 0) break;
        }
    }

private:
    // An exception must not unwind through expat's C frames: a handler's
    // failure stops the parser and is thrown again once XML_Parse returns.
    struct Context {
        const XmlEvents& events;
        XML_Parser parser;
        std::exception_ptr failure;
    };
    template <typename Body>
    static void guarded(void* data, Body&& body) {
        auto* context = static_cast<Context*>(data);
        // Once a handler has failed, any later events are ignored.
        if (context->failure) return;
        try {
            body(context->events);
        } catch (...) {
            context->failure = std::current_exception();
            // XML_FALSE asks for a stop that cannot be resumed.
            XML_StopParser(context->parser, XML_FALSE);
        }
    }

    zip_t* archive_ = nullptr;
};

// The relationships of a part: id -> (type, target resolved against `folder`).
struct Relationship {
    std::string type, target;
};

std::string resolvePath(const std::string& folder, const std::string& target) {
    std::vector<std::string> parts;
    // Example: folder "xl/" with target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml".
    // A leading slash makes "/xl/workbook.xml" a path from the package root, "xl/workbook.xml".
    const std::string full = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::size_t start = 0;
    // Using <= also reads the last segment, whether it follows a final slash or there is no slash
    // at all.
    while (start <= full.size()) {
        const std::size_t slash = std::min(full.find('/', start), full.size());
        const std::string part = full.substr(start, slash - start);
        if (part == "..") {
            // A ".." at the root is dropped, so no path climbs above the package root.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = slash + 1;
    }
    std::string path;
    for (const auto& part : parts) path += (path.empty() ? "" : "/") + part;
    return path;
}

std::map<std::string, Relationship> readRelationships(Package& package, const std::string& part) {
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    // Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty part gives
    // "_rels/.rels", the package's own relationships.
    const std::string relsPart = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    std::map<std::string, Relationship> relationships;
    // A part without a relationships file is not an error; it yields none.
    if (!package.has(relsPart)) return relationships;
    XmlEvents events;
    events.start = [&](std::string_view name, const char** attributes) {
        if (name != "Relationship") return;
        const char* id = attribute(attributes, "Id");
        const char* type = attribute(attributes, "Type");
        const char* target = attribute(attributes, "Target");
        const char* mode = attribute(attributes, "TargetMode");
        // External targets point outside the package and are skipped. A repeated Id keeps the last
        // target.
        if (id && type && target && !(mode && std::string_view(mode) == "External"))
            relationships[id] = {type, resolvePath(folder, target)};
    };
    package.parse(relsPart, maxSmallPart, events);
    return relationships;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The text of a string item: its <t> elements, phonetic runs left out.
class StringCollector {
public:
    void start(std::string_view name) {
        // Text inside a phonetic run is skipped even within a <t>. phonetic_ counts nested runs,
        // so text resumes only after the outermost run closes.
        if (name == "t") inText_ = phonetic_ == 0;
        else if (name == "rPh") ++phonetic_;
    }
    void end(std::string_view name) {
        if (name == "t") inText_ = false;
        else if (name == "rPh" && phonetic_ > 0) --phonetic_;
    }
    void text(std::string_view text) {
        if (inText_) value_ += text;
    }
    // Resets all state so the next string item starts clean.
    std::string take() {
        std::string value = std::move(value_);
        value_.clear();
        inText_ = false;
        phonetic_ = 0;
        return value;
    }

private:
    std::string value_;
    bool inText_ = false;
    int phonetic_ = 0;
};

std::vector<std::string> readSharedStrings(Package& package, const std::string& part) {
    std::vector<std::string> strings;
    StringCollector collector;
    bool inItem = false;
    XmlEvents events;
    events.start = [&](std::string_view name, const char**) {
        if (name == "si") {
            // Checked before an item is added, so at most maxStringCount strings are kept.
            if (strings.size() >= maxStringCount) unreadable();
            inItem = true;
            collector.take();
        } else if (inItem)
            collector.start(name);
    };
    events.end = [&](std::string_view name) {
        if (name == "si") {
            // Every <si> adds one entry, including empty ones, so a cell's index finds the same
            // string as in the file.
            strings.push_back(collector.take());
            inItem = false;
        } else if (inItem)
            collector.end(name);
    };
    events.text = [&](std::string_view text) {
        if (inItem) collector.text(text);
    };
    package.parse(part, maxSharedStrings, events);
    return strings;
}

// "B12" -> column 1 (0-based); nullopt when the reference has no letters.
std::optional<std::size_t> referenceColumn(std::string_view reference) {
    std::size_t column = 0, letters = 0;
    for (const char c : reference) {
        // Example: "B12" gives B = 2 and column 1; "AA3" gives 1 * 26 + 1 = 27 and column 26;
        // "XFD1" gives 16,384 and column 16,383.
        if (c >= 'A' && c <= 'Z') column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
        else if (c >= 'a' && c <= 'z') column = column * 26 + static_cast<std::size_t>(c - 'a' + 1);
        else break;
        // A fourth letter is refused before the value can pass any real column.
        if (++letters > 3) unreadable();
    }
    if (letters == 0) return std::nullopt;
    return column - 1;
}

std::size_t parseIndex(const char* text) {
    std::size_t value = 0;
    const auto* end = text + std::strlen(text);
    // The whole text must be decimal digits. A sign, a space, trailing text or overflow makes the
    // file unreadable.
    const auto result = std::from_chars(text, end, value);
    if (result.ec != std::errc() || result.ptr != end) unreadable();
    return value;
}

ImportCell textCell(std::string_view text) {
    const std::string_view trimmed = trimText(text);
    // Cells holding only white space become empty cells and are not stored.
    return trimmed.empty() ? ImportCell{} : ImportCell::ofText(std::string(trimmed));
}

ImportRows readSheet(Package& package, const std::string& part, const std::vector<std::string>& strings) {
    ImportRows rows;
    std::size_t slots = 0;
    std::size_t rowNumber = 0;   // 1-based row being read
    std::size_t column = 0;      // 0-based column of the cell being read
    std::string type, value;
    bool inCell = false, inValue = false, inInline = false, hasFormula = false;
    StringCollector inlineText;

    const auto place = [&](ImportCell cell) {
        // Empty cells are never stored, so they take no slots and add no rows.
        if (cell.kind == ImportCell::Kind::empty) return;
        // A row number of 0 means a cell came before any <row>.
        if (rowNumber == 0 || rowNumber > maxRow || column >= maxColumn) unreadable();
        // Growing the rows to rowNumber keeps skipped rows as empty vectors, so each index is the
        // file's row number minus one.
        if (rows.size() < rowNumber) rows.resize(rowNumber);
        ImportRow& row = rows[rowNumber - 1];
        if (row.size() <= column) {
            // Example: a first cell at column 5 grows an empty row to 6 entries and costs 6 slots.
            slots += column + 1 - row.size();
            if (slots > maxCellSlots) unreadable();
            row.resize(column + 1);
        }
        row[column] = std::move(cell);
    };
    const auto finishCell = [&] {
        // A formula cell without a saved <v> has no result to import. Inline strings carry their
        // text in <is> rather than <v>, so they are exempt.
        if (hasFormula && value.empty() && type != "inlineStr") {
            place(ImportCell{ImportCell::Kind::noValue, 0, {}});
            return;
        }
        if (type == "s") {
            if (value.empty()) return;
            const std::size_t index = parseIndex(value.c_str());
            if (index >= strings.size()) unreadable();
            place(textCell(strings[index]));
        } else if (type == "inlineStr")
            place(textCell(inlineText.take()));
        else if (type == "b")
            place(value.empty() ? ImportCell{} : ImportCell::ofText(value == "0" ? "FALSE" : "TRUE"));
        else if (type == "n" || type.empty()) {
            const std::string_view digits = trimText(value);
            double number = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            // The value must parse as a whole and be finite; otherwise it is kept as text.
            if (!digits.empty() && result.ec == std::errc() && result.ptr == digits.data() + digits.size() &&
                std::isfinite(number))
                place(ImportCell::ofNumber(number));
            else
                place(textCell(value));
        } else  // "str" (a formula's text), "e" (an error), "d" (a date as ISO text)
            place(textCell(value));
    };

    XmlEvents events;
    events.start = [&](std::string_view name, const char** attributes) {
        if (inInline) {
            inlineText.start(name);
        } else if (name == "row") {
            const char* r = attribute(attributes, "r");
            // A row without r follows the previous row, and an r value is parsed strictly.
            rowNumber = r ? parseIndex(r) : rowNumber + 1;
            if (rowNumber == 0 || rowNumber > maxRow) unreadable();
            // size_t(-1) wraps to 0 on the +1 below, so a first cell without a reference lands in
            // column 0.
            column = static_cast<std::size_t>(-1);
        } else if (name == "c") {
            const char* r = attribute(attributes, "r");
            const auto referenced = r ? referenceColumn(r) : std::nullopt;
            // A cell with no reference, or a reference without letters, goes just after the
            // previous cell.
            column = referenced ? *referenced : column + 1;
            const char* t = attribute(attributes, "t");
            type = t ? t : "";
            value.clear();
            inlineText.take();
            inCell = true;
            hasFormula = false;
        } else if (inCell && name == "v") {
            inValue = true;
        } else if (inCell && name == "f") {
            // Only the presence of <f> matters. Formula text is never kept, because text is
            // gathered only inside <v>.
            hasFormula = true;
        } else if (inCell && name == "is") {
            inInline = true;
        }
    };
    events.end = [&](std::string_view name) {
        if (inInline) {
            if (name == "is") inInline = false;
            else inlineText.end(name);
        } else if (name == "v") {
            inValue = false;
        } else if (name == "c" && inCell) {
            finishCell();
            inCell = false;
        }
    };
    events.text = [&](std::string_view text) {
        if (inInline) inlineText.text(text);
        else if (inValue) {
            // The cap is 32,767 characters at up to 4 UTF-8 bytes each, which is 131,068 bytes.
            if (value.size() + text.size() > 32767 * 4) unreadable();  // longer than any cell
            value += text;
        }
    };
    package.parse(part, maxSheet, events);
    return rows;
}

}  // namespace

ImportRows readXlsxRows(std::string_view bytes) {
    try {
        Package package(bytes);
        // This default is used when the package relationships name no officeDocument.
        std::string workbookPart = "xl/workbook.xml";
        for (const auto& [id, rel] : readRelationships(package, ""))
            if (endsWith(rel.type, "/officeDocument")) workbookPart = rel.target;
        if (!package.has(workbookPart)) unreadable();

        struct Sheet {
            std::string name, relationship;
        };
        std::vector<Sheet> sheets;
        XmlEvents events;
        events.start = [&](std::string_view name, const char** attributes) {
            if (name != "sheet") return;
            const char* sheetName = attribute(attributes, "name");
            // The sheet's relationship id is namespaced as r:id, and localName reduces it to "id".
            const char* id = attribute(attributes, "id");  // r:id
            if (sheetName && id) sheets.push_back({sheetName, id});
        };
        package.parse(workbookPart, maxSmallPart, events);
        // A workbook with no sheets gives no rows rather than an error.
        if (sheets.empty()) return {};

        const auto relationships = readRelationships(package, workbookPart);
        const Sheet* chosen = &sheets.front();
        for (const Sheet& sheet : sheets)
            if (lowerText(trimText(sheet.name)) == "items") {
                chosen = &sheet;
                break;
            }
        const auto sheetRel = relationships.find(chosen->relationship);
        if (sheetRel == relationships.end() || !package.has(sheetRel->second.target)) unreadable();

        std::vector<std::string> strings;
        // Without a shared strings part the list stays empty, and any cell that refers to it makes
        // the file unreadable.
        for (const auto& [id, rel] : relationships)
            if (endsWith(rel.type, "/sharedStrings") && package.has(rel.target))
                strings = readSharedStrings(package, rel.target);
        return readSheet(package, sheetRel->second.target, strings);
    } catch (const std::bad_alloc&) {
        unreadable();
    } catch (const std::length_error&) {
        unreadable();
    }
}

}  // namespace tallyvane
