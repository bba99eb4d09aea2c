/*
 * Supplies the invoice design's default record and turns any parsed value into a complete design
 * that keeps only the default's keys. Each default field is replaced by the input's value when the
 * two have a matching JSON type, and the result is then checked field by field: colours, inline
 * pictures, numeric ranges and enumerated choices each fall back to their default when invalid.
 * parseStoredDesign applies this to a stored column's text. foreignPictureField checks the raw
 * input, before normalisation would silently blank a bad picture. The only shared state is the
 * default record, built once on first use.
 */
#include "design/invoice_design.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <regex>
#include <string>

#include "json_parse.h"

namespace tallyvane {
namespace {

// Only keys set here survive normalisation, and each value's JSON type decides which input type is
// accepted for that key, so a new field must be added here first.
Json makeDefault() {
    Json d = Json::object();
    d["accentColor"] = "#0f766e";
    d["paperSize"] = "A4";
    d["orientation"] = "portrait";
    d["fontSize"] = "medium";
    d["margin"] = "normal";
    d["headerLayout"] = "split";
    d["tableStyle"] = "light";
    d["logoSize"] = "medium";
    d["companyNameColor"] = "#17212b";
    d["companyNameFontEn"] = "inter";
    d["companyNameFontAr"] = "cairo";
    d["companyNameSize"] = "medium";
    d["companyNameBold"] = true;
    d["title"] = "";
    d["titleArabic"] = "";
    d["footer"] = "";
    d["footerArabic"] = "";
    d["showLogo"] = true;
    d["showCompanyAddress"] = true;
    d["showCompanyContact"] = true;
    d["showTaxNumbers"] = true;
    d["showCustomerContact"] = true;
    d["showDueDate"] = true;
    d["showItemNumbers"] = true;
    d["showNotes"] = true;
    d["showPayments"] = true;
    d["showAmountInWords"] = false;
    d["showStamp"] = true;
    d["showFooter"] = true;
    d["watermarkType"] = "none";
    d["watermarkText"] = "";
    d["watermarkTextArabic"] = "";
    d["watermarkImage"] = "";
    d["watermarkColor"] = "#64748b";
    d["watermarkOpacity"] = 10;
    d["watermarkSize"] = "medium";
    d["watermarkRotation"] = -30;
    d["showSignature"] = false;
    d["signatureImage"] = "";
    d["signatureSize"] = "medium";
    d["signatureLabel"] = "";
    d["signatureLabelArabic"] = "";
    d["signerName"] = "";
    d["signerNameArabic"] = "";
    d["showCompanyStamp"] = false;
    d["companyStampImage"] = "";
    d["companyStampSize"] = "medium";
    d["companyStampPlacement"] = "signature";
    d["stampX"] = 130;
    d["stampY"] = -10;
    d["stampWidth"] = 38;
    d["stampRotation"] = -8;
    d["stampAnchor"] = "signoff";
    d["signOffPosition"] = "end";
    d["signatureX"] = 0;
    d["signatureY"] = 0;
    return d;
}

struct Choice {
    const char* field;
    std::initializer_list<const char*> permitted;
};

// Each default value above appears in its own list, so falling back to the default always yields a
// permitted value.
const Choice choices[] = {
    {"paperSize", {"A4", "A5", "Letter", "receipt80"}},
    {"orientation", {"portrait", "landscape"}},
    {"fontSize", {"small", "medium", "large"}},
    {"margin", {"narrow", "normal", "wide"}},
    {"headerLayout", {"split", "centered", "letterhead"}},
    {"companyNameFontEn", {"inter", "montserrat", "playfair", "robotoSlab", "georgia"}},
    {"companyNameFontAr", {"cairo", "tajawal", "amiri", "notoKufi"}},
    {"companyNameSize", {"small", "medium", "large", "xlarge"}},
    {"tableStyle", {"light", "filled", "minimal"}},
    {"logoSize", {"small", "medium", "large"}},
    {"watermarkType", {"none", "text", "status", "logo", "image"}},
    {"watermarkSize", {"small", "medium", "large"}},
    {"signatureSize", {"small", "medium", "large"}},
    {"companyStampSize", {"small", "medium", "large"}},
    {"signOffPosition", {"start", "center", "end", "free"}},
    {"companyStampPlacement", {"signature", "free"}},
};

// Integer and floating numbers count as one type, so an input of 12.5 may replace the integer
// default 10, while the string "10" is rejected and the default stays.
bool sameType(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

// Precondition: the field already holds a number, which normalizeDesign's type match guarantees.
// For example, watermarkOpacity 75 becomes the integer 60, and 2.5 stays 2.5.
void clamp(Json& d, const char* field, double lo, double hi) {
    const Json& fallback = defaultDesign()[field];
    const double v = d[field].get<double>();
    if (!std::isfinite(v)) {
        d[field] = fallback;
        return;
    }
    const double c = std::clamp(v, lo, hi);
    // Keep whole numbers integral in the JSON so a round trip prints "10", not "10.0".
    if (c == std::trunc(c) && std::fabs(c) < 1e15) d[field] = static_cast<long long>(c);
    else d[field] = c;
}

}  // namespace

// An empty text counts as valid because it means no picture. The prefix check is case-sensitive.
bool isPictureData(std::string_view text) { return text.empty() || text.starts_with("data:image/"); }

const std::array<const char*, 3>& designPictureFields() {
    static const std::array<const char*, 3> fields{"watermarkImage", "signatureImage", "companyStampImage"};
    return fields;
}

// Values that are not strings are skipped here because normalisation replaces them with the
// default anyway. When several fields are bad, the first in designPictureFields order is reported.
const char* foreignPictureField(const Json& design) {
    if (!design.is_object()) return nullptr;
    for (const char* field : designPictureFields()) {
        const auto it = design.find(field);
        if (it != design.end() && it->is_string() && !isPictureData(it->get<std::string>())) return field;
    }
    return nullptr;
}

const Json& defaultDesign() {
    static const Json d = makeDefault();
    return d;
}

Json normalizeDesign(const Json& value) {
    Json d = defaultDesign();
    if (!value.is_object()) return d;
    // Keys that appear only in the input are dropped. A null value or a value of another type
    // keeps the default.
    for (auto& [key, fallback] : d.items()) {
        const auto it = value.find(key);
        if (it != value.end() && !it->is_null() && sameType(*it, fallback)) fallback = *it;
    }
    // The match ignores case, so "#0F766E" passes, but a three-digit form such as "#fff" falls
    // back to the default.
    static const std::regex colour("^#[0-9a-f]{6}$", std::regex::icase);
    for (const char* field : {"accentColor", "watermarkColor", "companyNameColor"})
        if (!std::regex_match(d[field].get<std::string>(), colour)) d[field] = defaultDesign()[field];
    for (const char* field : designPictureFields())
        if (!isPictureData(d[field].get<std::string>())) d[field] = "";
    clamp(d, "watermarkOpacity", 2, 60);
    clamp(d, "watermarkRotation", -90, 90);
    clamp(d, "stampX", 0, 500);
    // The raw input is read here, not the merged copy. An input with stampY 50 but no stampAnchor
    // "signoff" gets stampY -10 before the anchor is forced.
    const auto anchor = value.find("stampAnchor");
    if (anchor == value.end() || *anchor != "signoff") d["stampY"] = defaultDesign()["stampY"];
    d["stampAnchor"] = "signoff";
    clamp(d, "stampY", -400, 400);
    clamp(d, "signatureX", 0, 500);
    clamp(d, "signatureY", -400, 400);
    clamp(d, "stampWidth", 10, 150);
    clamp(d, "stampRotation", -180, 180);
    // Every choice value is a string by now, so get<std::string> cannot throw. For example,
    // paperSize "A3" becomes "A4".
    for (const auto& choice : choices) {
        const std::string current = d[choice.field].get<std::string>();
        if (std::none_of(choice.permitted.begin(), choice.permitted.end(),
                         [&](const char* p) { return current == p; }))
            d[choice.field] = defaultDesign()[choice.field];
    }
    return d;
}

// Text that cannot be parsed gives a discarded value rather than an exception, so this function
// never throws on bad input.
Json parseStoredDesign(std::string_view text) {
    if (text.empty()) return defaultDesign();
    const Json parsed = parseJsonOrDiscarded(text);
    if (parsed.is_discarded()) return defaultDesign();
    return normalizeDesign(parsed);
}

}  // namespace tallyvane
