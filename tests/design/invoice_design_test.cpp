// The invoice design record: defaults, permitted values and the field-by-field
// fallback of whatever was stored.
#include "design/invoice_design.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "api/bridge.h"
#include "support/temp_dir.h"

namespace tallyvane {
namespace {

// A design read from stored text holding one member over the defaults.
Json storedWith(const std::string& member) { return parseStoredDesign("{" + member + "}"); }

TEST(InvoiceDesign, theDefaultRecordIsTheSharedOneWithIts56FieldsInTheirDefinedOrder) {
    // The expected default record is read from the design.json vectors file in the directory given
    // at build time, rather than being written out here.
    std::ifstream in(std::string(TALLYVANE_VECTORS_DIR) + "/design.json");
    const Json shared = Json::parse(in)["default"];
    EXPECT_EQ(shared.size(), 56u);
    EXPECT_EQ(defaultDesign(), shared);  // ordered: the key order is compared too
    // Whole numbers stay whole in the stored text.
    const std::string text = defaultDesign().dump();
    EXPECT_NE(text.find(R"("watermarkOpacity":10,"watermarkSize":"medium","watermarkRotation":-30)"), std::string::npos);
    EXPECT_NE(text.find(R"("stampX":130,"stampY":-10,"stampWidth":38,"stampRotation":-8,"stampAnchor":"signoff")"),
              std::string::npos);
}

TEST(InvoiceDesign, textThatHoldsNoObjectGivesExactlyTheDefaults) {
    // Each text is empty, not JSON, a JSON value that is not an object, cut short, or bytes that
    // are not valid UTF-8. Every one must give exactly the defaults rather than an error.
    for (const char* text : {"", "null", "42", "\"A5\"", "[]", "[{\"paperSize\":\"A5\"}]", "true", "{broken",
                             "{\"paperSize\":\"A5\"", "\xff\xfe"}) {
        EXPECT_EQ(parseStoredDesign(text), defaultDesign()) << text;
    }
    // A null or an array passed straight to normalizeDesign is treated the same way as text that
    // holds no object.
    EXPECT_EQ(normalizeDesign(Json()), defaultDesign());
    EXPECT_EQ(normalizeDesign(Json::array({1, 2})), defaultDesign());
}

TEST(InvoiceDesign, aStoredDesignComesBackInTheDefinedOrderWhateverOrderItWasWrittenIn) {
    // The members are written out of order. The result is rebuilt in the defined order, so
    // accentColor comes first and signatureY, the last defined field, comes last.
    const Json d = parseStoredDesign(R"({"signatureY":5,"accentColor":"#123456","paperSize":"A5"})");
    EXPECT_EQ(d.size(), 56u);
    EXPECT_EQ(d.begin().key(), "accentColor");
    EXPECT_EQ(d.back(), 5);
    EXPECT_EQ(d["accentColor"], "#123456");
    EXPECT_EQ(d["paperSize"], "A5");
}

TEST(InvoiceDesign, membersOfAnotherTypeNullOrUnknownAreDropped) {
    // Values of the wrong JSON type are not converted: the string 20, the number 0 and the string
    // false each fall back to their field's default. A null text becomes that field's empty
    // default, while a real boolean such as showNotes false is kept.
    const Json d = parseStoredDesign(R"({
        "watermarkOpacity": "20", "showLogo": 0, "companyNameBold": "false", "title": 7, "footer": null,
        "showNotes": false, "paperSize": ["A5"], "stampX": true, "evil": "'); DROP TABLE companies;--",
        "__proto__": {"x": 1}})");
    EXPECT_EQ(d["watermarkOpacity"], 10);
    EXPECT_EQ(d["showLogo"], true);
    EXPECT_EQ(d["companyNameBold"], true);
    EXPECT_EQ(d["title"], "");
    EXPECT_EQ(d["footer"], "");
    EXPECT_EQ(d["showNotes"], false);
    EXPECT_EQ(d["paperSize"], "A4");
    EXPECT_EQ(d["stampX"], 130);
    // Unknown names, whatever their value, are left out, so only the defined fields can appear.
    EXPECT_FALSE(d.contains("evil"));
    EXPECT_FALSE(d.contains("__proto__"));
    EXPECT_EQ(d.size(), 56u);
}

TEST(InvoiceDesign, freeTextsAreKeptVerbatim) {
    const std::string hostile = "'); DROP TABLE companies;-- <script>alert(1)</script> فاتورة";
    // Free texts are not escaped, trimmed or filtered. Quotes, markup and surrounding spaces come
    // back byte for byte.
    const Json d = normalizeDesign(Json{{"title", hostile}, {"signerNameArabic", "  محمد  "}});
    EXPECT_EQ(d["title"], hostile);
    EXPECT_EQ(d["signerNameArabic"], "  محمد  ");
}

TEST(InvoiceDesign, coloursMustBeAHashAndSixHexDigitsAndKeepTheirCase) {
    struct Case {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"#ABCDEF", "#ABCDEF"}, {"#a1B2c3", "#a1B2c3"}, {"#abc", "#0f766e"},     {"teal", "#0f766e"},
        {"", "#0f766e"},        {"#abcdefg", "#0f766e"}, {" #abcdef", "#0f766e"}, {"#abcdef\n", "#0f766e"},
        {"#ghijkl", "#0f766e"}, {"abcdef", "#0f766e"},
    };
    for (const auto& c : cases) {
        // The same value goes to all three colour fields, and each field falls back to its own
        // default. The check below therefore works out the expectation from whether accentColor
        // kept the value.
        const Json d = normalizeDesign(Json{{"accentColor", c.stored}, {"watermarkColor", c.stored},
                                            {"companyNameColor", c.stored}});
        EXPECT_EQ(d["accentColor"], c.expected) << c.stored;
        // For example, #abc is rejected for accentColor, which expects #0f766e, so watermarkColor
        // is expected to show its own default, #64748b.
        const bool kept = std::string(c.expected) == c.stored;
        EXPECT_EQ(d["watermarkColor"], kept ? c.stored : "#64748b") << c.stored;
        EXPECT_EQ(d["companyNameColor"], kept ? c.stored : "#17212b") << c.stored;
    }
}

TEST(InvoiceDesign, picturesMustBeInlineDataUrlsOfAnyLength) {
    // The payload after the prefix is 1 << 20 = 1,048,576 characters, to show that no length cap
    // is applied to pictures.
    const std::string large = "data:image/png;base64," + std::string(1 << 20, 'A');
    // A file path, web and file URLs, a data URL that is not an image, an upper-case scheme and a
    // leading space are all refused. What is kept, as the cases below show, starts exactly with
    // the lower-case text data:image/.
    for (const char* path : {"/home/me/sign.png", "https://example.com/s.png", "file:///etc/passwd",
                             "data:text/html,<b>", "DATA:IMAGE/png;base64,AA", " data:image/png;base64,AA"}) {
        const Json d = normalizeDesign(
            Json{{"signatureImage", path}, {"companyStampImage", path}, {"watermarkImage", path}});
        EXPECT_EQ(d["signatureImage"], "") << path;
        EXPECT_EQ(d["companyStampImage"], "") << path;
        EXPECT_EQ(d["watermarkImage"], "") << path;
    }
    const Json d = normalizeDesign(Json{{"signatureImage", large}, {"companyStampImage", "data:image/svg+xml,x"}});
    EXPECT_EQ(d["signatureImage"], large);
    EXPECT_EQ(d["companyStampImage"], "data:image/svg+xml,x");
}

TEST(InvoiceDesign, numbersAreClampedToTheirRangesKeepingDecimals) {
    struct Case {
        const char* field;
        double stored;
        double expected;
    } cases[] = {
        {"watermarkOpacity", 0, 2},      {"watermarkOpacity", 75, 60},     {"watermarkOpacity", 2.5, 2.5},
        {"watermarkOpacity", -1e308, 2}, {"watermarkRotation", -91, -90},  {"watermarkRotation", 45.5, 45.5},
        {"stampX", -3, 0},               {"stampX", 501, 500},             {"stampX", 12.25, 12.25},
        {"stampWidth", 5, 10},           {"stampWidth", 400, 150},         {"stampRotation", 270, 180},
        {"stampRotation", -181, -180},   {"signatureX", -0.5, 0},          {"signatureX", 600, 500},
        {"signatureY", -401, -400},      {"signatureY", 401, 400},         {"signatureY", -12.5, -12.5},
    };
    // The ranges read off these cases are: watermarkOpacity 2 to 60, watermarkRotation from -90,
    // stampX and signatureX 0 to 500, stampWidth 10 to 150, stampRotation -180 to 180, and
    // signatureY -400 to 400. Values inside a range, such as 2.5 or -12.5, keep their fraction,
    // and -1e308 clamps to the minimum.
    for (const auto& c : cases) {
        const Json d = normalizeDesign(Json{{c.field, c.stored}});
        // The value is read as a double so that integer and floating JSON numbers compare alike.
        EXPECT_EQ(d[c.field].get<double>(), c.expected) << c.field << " " << c.stored;
    }
}

TEST(InvoiceDesign, numbersThatAreNotFiniteTakeTheirDefaults) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Non-finite values take the default, not the nearest bound: stampWidth at -inf becomes 38,
    // not the minimum of 10. The signoff anchor is included so that stampY's default here comes
    // from this rule and not from the anchor rule.
    const Json d = normalizeDesign(Json{{"watermarkOpacity", nan}, {"stampX", inf}, {"stampWidth", -inf},
                                        {"stampY", nan}, {"stampAnchor", "signoff"}, {"signatureY", inf}});
    EXPECT_EQ(d["watermarkOpacity"], 10);
    EXPECT_EQ(d["stampX"], 130);
    EXPECT_EQ(d["stampWidth"], 38);
    EXPECT_EQ(d["stampY"], -10);
    EXPECT_EQ(d["signatureY"], 0);
    // nlohmann writes a non-finite number as null, so the absence of null in the dump shows that
    // none survived.
    EXPECT_EQ(d.dump().find("null"), std::string::npos);
}

TEST(InvoiceDesign, stampYIsKeptOnlyWhenTheStoredRecordIsAnchoredToTheSignOffArea) {
    // stampY is kept only when stampAnchor is exactly the lower-case signoff. A missing, null,
    // other or differently cased anchor resets stampY to -10.
    EXPECT_EQ(storedWith(R"("stampY":25)")["stampY"], -10);
    EXPECT_EQ(storedWith(R"("stampY":25,"stampAnchor":"page")")["stampY"], -10);
    EXPECT_EQ(storedWith(R"("stampY":25,"stampAnchor":"Signoff")")["stampY"], -10);
    EXPECT_EQ(storedWith(R"("stampY":25,"stampAnchor":null)")["stampY"], -10);
    EXPECT_EQ(storedWith(R"("stampY":25,"stampAnchor":"signoff")")["stampY"], 25);
    // A kept stampY is still clamped, so 900 becomes 400.
    EXPECT_EQ(storedWith(R"("stampY":900,"stampAnchor":"signoff")")["stampY"], 400);
    // Whatever anchor was stored, the record comes back anchored to signoff.
    EXPECT_EQ(storedWith(R"("stampY":25,"stampAnchor":"page")")["stampAnchor"], "signoff");
}

TEST(InvoiceDesign, enumeratedFieldsAcceptOnlyTheirPermittedValuesWithTheirCase) {
    struct Case {
        const char* field;
        const char* stored;
        const char* expected;
    } cases[] = {
        {"paperSize", "Legal", "A4"},          {"paperSize", "a4", "A4"},
        {"paperSize", "receipt80", "receipt80"}, {"paperSize", "Letter", "Letter"},
        {"headerLayout", "Centered", "split"}, {"headerLayout", "letterhead", "letterhead"},
        {"orientation", "Landscape", "portrait"}, {"companyNameSize", "xlarge", "xlarge"},
        {"fontSize", "xlarge", "medium"},      {"companyNameFontEn", "cairo", "inter"},
        {"companyNameFontAr", "notoKufi", "notoKufi"}, {"watermarkType", "status", "status"},
        {"watermarkType", "", "none"},         {"signOffPosition", "free", "free"},
        {"signOffPosition", "left", "end"},    {"companyStampPlacement", "free", "free"},
        {"companyStampPlacement", "page", "signature"}, {"tableStyle", "filled ", "light"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeDesign(Json{{c.field, c.stored}})[c.field], c.expected) << c.field << " " << c.stored;
}

TEST(InvoiceDesign, aReceiptKeepsItsStoredOrientation) {
    // The stored orientation is kept even with the receipt paper size.
    const Json d = normalizeDesign(Json{{"paperSize", "receipt80"}, {"orientation", "landscape"}});
    EXPECT_EQ(d["paperSize"], "receipt80");
    EXPECT_EQ(d["orientation"], "landscape");
}

TEST(InvoiceDesign, normalisingTwiceChangesNothing) {
    // The input takes a fraction, an anchored stampY, an upper-case colour and a rotation clamped
    // from 270 to 180. The second pass must leave every one of them as the first pass made it.
    const Json once = parseStoredDesign(
        R"({"watermarkOpacity":2.5,"stampY":25,"stampAnchor":"signoff","accentColor":"#ABCDEF","stampRotation":270})");
    EXPECT_EQ(normalizeDesign(once), once);
    // Dumping the normalised record and parsing it again also gives the same record, so stored
    // text round-trips.
    EXPECT_EQ(parseStoredDesign(once.dump()), once);
}

TEST(InvoiceDesign, theDesignOperationsAnswerOverTheBridge) {
    test::TempDir dir;
    Bridge bridge("browser", dir / "invoice.db");
    const auto send = [&](const std::string& request) { return nlohmann::json::parse(bridge.handle(request)); };
    // The design operations are answered in the same request and reply format as the database
    // ones.
    EXPECT_EQ(send(R"({"op":"defaultDesign"})")["result"].size(), 56u);
    EXPECT_EQ(send(R"({"op":"normalizeDesign","args":{"value":{"paperSize":"A5","x":1}}})")["result"]["paperSize"],
              "A5");
    // When args has no value member, the result is the defaults, as it is for a null value.
    EXPECT_EQ(send(R"({"op":"normalizeDesign","args":{}})")["result"]["paperSize"], "A4");
    EXPECT_EQ(send(R"({"op":"parseStoredDesign","args":{"text":null}})")["result"]["paperSize"], "A4");
    // text null is accepted as no text, but a number is refused, with an error that names the
    // argument.
    const auto refused = send(R"({"op":"parseStoredDesign","args":{"text":5}})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("text"), std::string::npos) << refused.dump();
    EXPECT_FALSE(std::filesystem::exists(dir / "invoice.db"));  // pure: the database is never opened
}

}  // namespace
}  // namespace tallyvane
