/*
 * Checks the table of compressed files built into the executable through its results alone. Every
 * entry must have an absolute path and inflate to its recorded size. The entry page must reference
 * script, stylesheet and logo assets that are themselves in the table. contentType must pick a
 * MIME type from the path's extension, and brand images must be present under their name prefixes.
 */
#include "embedded_files.h"

#include <gtest/gtest.h>

#include <regex>

namespace tallyvane {
namespace {

TEST(EmbeddedFiles, EveryFileDecompressesToItsRecordedSize) {
    // Asserting that the table is not empty keeps the loop below from passing with nothing to
    // check.
    ASSERT_FALSE(embeddedFiles().empty());
    for (const auto& file : embeddedFiles()) {
        EXPECT_TRUE(file.path.starts_with("/")) << file.path;
        EXPECT_EQ(decompress(file).size(), file.size) << file.path;
    }
}

TEST(EmbeddedFiles, TheEntryPageLoadsTheHashedScriptStylesheetAndLogo) {
    const EmbeddedFile* index = findEmbeddedFile("/index.html");
    ASSERT_NE(index, nullptr);
    const std::string html = decompress(*index);
    EXPECT_NE(html.find(R"(<html lang="en" dir="ltr">)"), std::string::npos);
    EXPECT_NE(html.find(R"(<meta charset="UTF-8")"), std::string::npos);
    EXPECT_NE(html.find(R"(content="width=device-width, initial-scale=1.0")"), std::string::npos);
    EXPECT_NE(html.find("<title>Tallyvane</title>"), std::string::npos);
    EXPECT_NE(html.find(R"(<div id="root"></div>)"), std::string::npos);
    // Group 1 of each pattern captures the referenced asset path, which is then looked up in the
    // table. A page that points at a file that is not embedded therefore fails.
    for (const char* pattern : {R"re(<script type="module" crossorigin src="(/assets/[^"]+\.js)")re",
                                R"re(<link rel="stylesheet" crossorigin href="(/assets/[^"]+\.css)")re",
                                R"re(<link rel="icon" type="image/svg\+xml" href="(/assets/logo-[^"]+\.svg)")re"}) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(html, m, std::regex(pattern))) << pattern;
        EXPECT_NE(findEmbeddedFile(m[1].str()), nullptr) << m[1];
    }
}

TEST(EmbeddedFiles, ContentTypesFollowTheExtension) {
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {
        {"/index.html", "text/html; charset=utf-8"}, {"/assets/a.js", "text/javascript; charset=utf-8"},
        {"/assets/a.css", "text/css; charset=utf-8"}, {"/assets/logo-1.svg", "image/svg+xml"},
        {"/assets/icon-1.png", "image/png"}, {"/assets/f.woff", "font/woff"}, {"/assets/f.woff2", "font/woff2"},
    };
    // Each expected type matches the path's extension, for example ".woff2" gives font/woff2 and
    // ".woff" gives font/woff.
    for (const auto& c : cases) EXPECT_EQ(contentType(c.path), c.type) << c.path;
}

TEST(EmbeddedFiles, TheBrandImagesAreStoredUnderTheirNames) {
    for (const char* prefix : {"/assets/logo-", "/assets/icon-", "/assets/powered-by-zephrane-"}) {
        bool found = false;
        // found stays true once any embedded path starts with the prefix.
        for (const auto& f : embeddedFiles()) found |= f.path.starts_with(prefix);
        EXPECT_TRUE(found) << prefix;
    }
}

}  // namespace
}  // namespace tallyvane
