/*
 * Checks trimming, lower-casing and the search rule against cases read from a JSON vectors file,
 * and checks that the SQL function search_match agrees with the C++ matchesSearch. Each
 * expectation prints its case so a failure names the input.
 */
#include "text/unicode_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "storage/database.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

using json = nlohmann::json;

// Cases whose expected values were produced by JavaScript's own trim and
// toLowerCase, so the core applies exactly the interface's rules.
const json& vectors() {
    // The file is parsed once, on first use, and shared by the tests that use it.
    static const json cases = [] {
        std::ifstream in(std::string(TALLYVANE_VECTORS_DIR) + "/text_rules.json");
        return json::parse(in);
    }();
    return cases;
}

TEST(UnicodeTextTest, TrimmingRemovesTheSameWhiteSpaceAsJavaScript) {
    for (const auto& c : vectors()["trim"])
        EXPECT_EQ(trimText(c["text"].get<std::string>()), c["expected"].get<std::string>()) << c.dump();
}

TEST(UnicodeTextTest, LowerCasingFollowsTheUnicodeMappingOfJavaScript) {
    for (const auto& c : vectors()["lower"])
        EXPECT_EQ(lowerText(c["text"].get<std::string>()), c["expected"].get<std::string>()) << c.dump();
}

TEST(UnicodeTextTest, TheSearchRuleAgreesInCodeAndInSql) {
    test::TempDir dir;
    Database db(dir / "invoice.db");
    for (const auto& c : vectors()["search"]) {
        const auto query = c["query"].get<std::string>();
        const auto texts = c["texts"].get<std::vector<std::string>>();
        const bool expected = c["expected"];
        std::string sql = "SELECT search_match($1";
        Params params{query};
        // Each text gets the next placeholder: a query and two texts give search_match($1, $2,
        // $3).
        for (const auto& t : texts) {
            params.emplace_back(t);
            sql += ", $" + std::to_string(params.size());
        }
        sql += ") AS hit";
        EXPECT_EQ(db.select(sql, params).front()["hit"].toInt(), expected ? 1 : 0) << c.dump();
        // matchesSearch is compared only on one-text cases; the SQL call covers the rest.
        if (texts.size() == 1) {
            EXPECT_EQ(matchesSearch(query, {texts[0]}), expected) << c.dump();
        }
    }
}

TEST(UnicodeTextTest, SearchingSkipsNullsAndSurvivesBrokenUtf8) {
    test::TempDir dir;
    Database db(dir / "invoice.db");
    // A NULL argument is passed over and a later text still counts, so this hits while NULL alone
    // does not.
    EXPECT_EQ(db.select("SELECT search_match('a', NULL, 'xA') AS hit").front()["hit"].toInt(), 1);
    EXPECT_EQ(db.select("SELECT search_match('a', NULL) AS hit").front()["hit"].toInt(), 0);
    const std::string broken = "\xC3(\xFF caf\xC3\x89";
    // Malformed bytes before the word do not stop the match on it.
    EXPECT_EQ(db.select("SELECT search_match('caf', $1) AS hit", {broken}).front()["hit"].toInt(), 1);
    EXPECT_EQ(trimText(" \xFF "), "\xFF");
}

}  // namespace
}  // namespace tallyvane
