#pragma once
// The paper a page asks for in its CSS page rule (`@page { size: …;
// margin: … }`). WebKitGTK lays printed pages out on the GTK page setup and
// ignores the rule's size, so the desktop host reads the rule from the page
// and turns it into a page setup before printing.
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane {

// The rule's declarations as the page's CSS object model serialises them
// ("" for an absent one).
struct PageRuleText {
    std::string size;
    std::string marginTop, marginRight, marginBottom, marginLeft;
};

struct PageGeometry {
    std::string paperName;  // the GTK/PWG name of a named paper ("iso_a4"), or "" for a custom size
    double widthMm = 0, heightMm = 0;  // of the paper in portrait
    bool landscape = false;
    bool hasMargins = false;  // false: the printer's default margins
    double marginTopMm = 0, marginRightMm = 0, marginBottomMm = 0, marginLeftMm = 0;
};

// The geometry the rule asks for, or nothing when it names no usable size
// ("auto", empty or unreadable): the print then keeps its own paper.
std::optional<PageGeometry> pageGeometry(const PageRuleText& rule);

// A CSS length in mm ("12mm", "1in", "0px"), or nothing for anything else.
std::optional<double> cssLengthMm(std::string_view text);

// The page script that reads the last unnamed @page rule in effect (also
// inside @media print) as a JSON text {size, marginTop, …}, or null.
extern const char* const pageRuleScript;

}  // namespace tallyvane
