/*
 * Turns the CSS @page rule reported by the page into paper geometry in millimetres. pageRuleScript
 * runs in the page and returns, as JSON text, the size and four margins of the last unselected
 * @page rule (at top level or under print/all media), or null when there is none. pageGeometry
 * reads the size tokens as a named paper or explicit lengths plus an orientation, and takes the
 * margins only when all four parse. cssLengthMm converts each single length.
 */
#include "desktop/page_rule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace tallyvane {
namespace {

// One CSS size keyword, its PWG name, and its portrait width and height.
struct NamedPaper {
    std::string_view css;
    std::string_view gtk;
    double widthMm, heightMm;
};

// The page-size keywords of CSS Paged Media with their PWG names.
constexpr std::array<NamedPaper, 10> namedPapers{{
    {"a5", "iso_a5", 148, 210},
    {"a4", "iso_a4", 210, 297},
    {"a3", "iso_a3", 297, 420},
    {"b5", "iso_b5", 176, 250},
    {"b4", "iso_b4", 250, 353},
    {"jis-b5", "jis_b5", 182, 257},
    {"jis-b4", "jis_b4", 257, 364},
    {"letter", "na_letter", 215.9, 279.4},
    {"legal", "na_legal", 215.9, 355.6},
    {"ledger", "na_ledger", 279.4, 431.8},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Trims the text, parses the leading number, and treats the lowercased rest as the unit. "1in"
// gives 25.4 and "12pt" gives about 4.233. Negative values, empty text, units such as em or %, and
// unitless non-zero numbers give nullopt.
std::optional<double> cssLengthMm(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || value < 0) return std::nullopt;
    const std::string unit = lower(std::string_view(end, text.data() + text.size() - end));
    if (unit == "mm") return value;
    if (unit == "cm") return value * 10;
    if (unit == "q") return value / 4;
    if (unit == "in") return value * 25.4;
    if (unit == "pt") return value * 25.4 / 72;
    if (unit == "pc") return value * 25.4 / 6;
    if (unit == "px" || (unit.empty() && value == 0)) return value * 25.4 / 96;
    return std::nullopt;
}

// Allows at most one orientation, one named paper before any length, and up to two positive
// lengths that come before any keyword. "a4 landscape" gives iso_a4, 210 by 297, landscape; "auto"
// gives nullopt.
std::optional<PageGeometry> pageGeometry(const PageRuleText& rule) {
    std::istringstream words(rule.size);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(lower(w));
    PageGeometry g;
    std::vector<double> lengths;
    bool named = false, oriented = false;
    for (const auto& t : tokens) {
        if (t == "portrait" || t == "landscape") {
            if (oriented) return std::nullopt;
            oriented = true;
            g.landscape = t == "landscape";
        } else if (const auto paper = std::find_if(namedPapers.begin(), namedPapers.end(),
                                                   [&](const NamedPaper& p) { return p.css == t; });
                   paper != namedPapers.end()) {
            if (named || !lengths.empty()) return std::nullopt;
            named = true;
            g.paperName = paper->gtk;
            g.widthMm = paper->widthMm;
            g.heightMm = paper->heightMm;
        } else if (const auto mm = cssLengthMm(t)) {
            if (named || oriented || lengths.size() == 2 || *mm <= 0) return std::nullopt;
            lengths.push_back(*mm);
        } else {
            return std::nullopt;  // "auto" and anything unknown
        }
    }
    if (!lengths.empty()) {
        // Explicit lengths are width then height; a wider-than-high page
        // is a landscape page of the portrait paper.
        const double width = lengths[0], height = lengths.size() == 2 ? lengths[1] : lengths[0];
        g.widthMm = std::min(width, height);
        g.heightMm = std::max(width, height);
        g.landscape = width > height;
    } else if (!named) {
        // A size that is empty or only an orientation names no paper.
        return std::nullopt;
    }
    const auto top = cssLengthMm(rule.marginTop), right = cssLengthMm(rule.marginRight),
               bottom = cssLengthMm(rule.marginBottom), left = cssLengthMm(rule.marginLeft);
    // A margin the rule leaves unset reads as "" and fails to parse, so partial margins keep GTK's
    // defaults.
    if (top && right && bottom && left) {
        g.hasMargins = true;
        g.marginTopMm = *top;
        g.marginRightMm = *right;
        g.marginBottomMm = *bottom;
        g.marginLeftMm = *left;
    }
    return g;
}

// Later matches overwrite `found`, so the last rule wins. Sheets from another origin throw when
// cssRules is read and are skipped.
const char* const pageRuleScript = R"JS((() => {
  let found = null;
  const visit = (rules) => {
    for (const rule of rules) {
      if (rule instanceof CSSPageRule && !rule.selectorText) found = rule;
      else if (rule instanceof CSSMediaRule && /\b(print|all)\b/.test(rule.media.mediaText)) visit(rule.cssRules);
    }
  };
  for (const sheet of document.styleSheets) {
    try { visit(sheet.cssRules); } catch (e) { /* a sheet of another origin */ }
  }
  if (!found) return null;
  const s = found.style;
  return JSON.stringify({
    size: s.getPropertyValue('size'),
    marginTop: s.getPropertyValue('margin-top'),
    marginRight: s.getPropertyValue('margin-right'),
    marginBottom: s.getPropertyValue('margin-bottom'),
    marginLeft: s.getPropertyValue('margin-left'),
  });
})())JS";

}  // namespace tallyvane
