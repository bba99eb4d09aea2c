#pragma once
// The two text rules the interface applies with JavaScript's own string
// functions, reproduced exactly so that the core and the screens agree:
// trimming (String.prototype.trim) and lower-casing (toLowerCase, the
// locale-independent Unicode mapping), plus the list search rule built on
// them.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tallyvane {

// Whether `c` is white space to JavaScript (trim and \s): the ASCII spaces
// and line breaks, no-break space, the Unicode space separators, U+2028,
// U+2029 and the byte-order mark.
bool isJsSpace(char32_t c);

// `bytes` with each ill-formed UTF-8 sequence (its maximal start) replaced by
// one U+FFFD, as the web's UTF-8 decoder does.
std::string toWellFormedUtf8(std::string_view bytes);

// `text` without leading and trailing white space: the ASCII spaces and line
// breaks, no-break space, the Unicode space separators, U+2028, U+2029 and
// the byte-order mark.
std::string_view trimText(std::string_view text);

// `text` lower-cased by the default Unicode full case mapping (final sigma
// included). Ill-formed UTF-8 sequences are kept as they are.
std::string lowerText(std::string_view text);
// The same into `out`, reusing its storage (for loops over many rows).
void lowerTextInto(std::string_view text, std::string& out);

// The search rule: an empty `query` (after trimming) matches everything;
// otherwise a row matches when the trimmed, lower-cased query is contained
// in any of the lower-cased texts.
bool matchesSearch(std::string_view query, std::initializer_list<std::string_view> texts);

}  // namespace tallyvane
