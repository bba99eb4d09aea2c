/*
 * Checks that pageGeometry turns a page rule, given as a size text and four margin texts, into
 * paper. A named size gives a paper name, an explicit width and height give millimetres with
 * landscape set when wider than high, and an unusable size gives no geometry. cssLengthMm, the
 * single-length converter, is checked on its own.
 */
#include "desktop/page_rule.h"

#include <gtest/gtest.h>

namespace tallyvane {
namespace {

TEST(PageRule, TheDocumentPageRulesBecomeTheirPaper) {
    // The rules the printed documents write: sheets by name, receipts by size.
    const auto a4 = pageGeometry({"A4 portrait", "0px", "12mm", "0px", "12mm"});
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->paperName, "iso_a4");
    EXPECT_FALSE(a4->landscape);
    EXPECT_TRUE(a4->hasMargins);
    EXPECT_DOUBLE_EQ(a4->marginLeftMm, 12);
    EXPECT_DOUBLE_EQ(a4->marginTopMm, 0);

    const auto letter = pageGeometry({"letter landscape", "0px", "6mm", "0px", "6mm"});
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->paperName, "na_letter");
    EXPECT_TRUE(letter->landscape);

    // An explicit size leaves paperName empty. At 80 by 267 the page is higher than wide, so it is
    // not landscape.
    const auto receipt = pageGeometry({"80mm 267mm", "0px", "5mm", "0px", "5mm"});
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->paperName, "");
    EXPECT_DOUBLE_EQ(receipt->widthMm, 80);
    EXPECT_DOUBLE_EQ(receipt->heightMm, 267);
    EXPECT_FALSE(receipt->landscape);
}

TEST(PageRule, ExplicitSizesWiderThanHighArePrintedLandscape) {
    // 297 by 210 is reported as width 210 and height 297 with landscape set. Empty margin texts
    // leave hasMargins false.
    const auto g = pageGeometry({"297mm 210mm", "", "", "", ""});
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->widthMm, 210);
    EXPECT_DOUBLE_EQ(g->heightMm, 297);
    EXPECT_TRUE(g->landscape);
    EXPECT_FALSE(g->hasMargins);
}

TEST(PageRule, RulesWithoutAUsableSizeLeaveThePrintersPaper) {
    // The refused sizes are: nothing, auto, an orientation alone, two names, three lengths, a name
    // mixed with a length, a negative length, a single length, an unknown unit and two
    // orientations.
    for (const char* size : {"", "auto", "portrait", "A4 A5", "80mm 200mm 5mm", "A4 80mm", "-80mm 200mm", "0mm",
                             "80furlongs", "A4 portrait landscape"})
        EXPECT_FALSE(pageGeometry({size, "", "", "", ""})) << size;
}

TEST(PageRule, CssLengthsConvertToMillimetres) {
    struct Case {
        const char* text;
        double mm;
    } cases[] = {{"12mm", 12}, {"1cm", 10}, {"1in", 25.4}, {"96px", 25.4}, {"72pt", 25.4}, {"0px", 0}, {"0", 0}, {"4q", 1}};
    // value_or(-1) makes a refused length fail the near check instead of being skipped.
    for (const auto& c : cases) EXPECT_NEAR(cssLengthMm(c.text).value_or(-1), c.mm, 1e-9) << c.text;
    for (const char* bad : {"", "12", "mm", "12em", "-1mm", "auto"}) EXPECT_FALSE(cssLengthMm(bad)) << bad;
}

}  // namespace
}  // namespace tallyvane
