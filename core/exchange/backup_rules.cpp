/*
 * Checks each row of a backup, cell by cell, and throws a BackupRefusal for the first cell that
 * breaks its column's rule. Rules come from a table keyed "table.column". For companies, the
 * ranges of their settings fields take precedence, and any other column must be a text.
 * checkBackupRow runs a RowChecker over one row. The checker looks only at members present, may
 * rewrite a whole-number real as an integer in place, and for the settings table also checks each
 * value against the setting its key names.
 */
#include "exchange/backup_rules.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <map>

#include "design/invoice_design.h"
#include "exchange/backup_refusal.h"
#include "exchange/json_text.h"
#include "json_parse.h"
#include "records/companies_settings.h"
#include "records/money.h"
#include "text/unicode_text.h"

namespace tallyvane {
namespace {

// Ids stay exact in the interface's numbers and leave the counters room.
constexpr double largestId = 9007199254740992.0;  // 2^53

// How a cell is checked: integer and number against min and max, date as a calendar date, choice
// against a list, and picture and design for picture data.
enum class Kind { integer, number, text, date, choice, picture, design };

// A column's rule; a default-built Rule is a required text.
struct Rule {
    Kind kind = Kind::text;
    bool nullable = false;  // null (and, for dates, the empty text) means none
    double min = -DBL_MAX, max = DBL_MAX;
    std::vector<std::string_view> choices;
    bool positive = false;  // above 0, as money received is
};

// These helpers build the entries of the table below; only receivedAmount sets positive.
Rule of(Kind kind) { return {kind, false, -DBL_MAX, DBL_MAX, {}}; }
// An id may be null; references share its range of 1 to 2^53 and are nullable only where asked.
Rule id() { return {Kind::integer, true, 1, largestId, {}}; }
Rule reference(bool nullable) { return {Kind::integer, nullable, 1, largestId, {}}; }
Rule integer(double min, double max) { return {Kind::integer, false, min, max, {}}; }
Rule amount() { return {Kind::number, false, -DBL_MAX, DBL_MAX, {}}; }
Rule receivedAmount() { return {Kind::number, false, -DBL_MAX, DBL_MAX, {}, true}; }
// A date rule's min and max are never read.
Rule date(bool nullable) { return {Kind::date, nullable, 0, 0, {}}; }
Rule choice(std::vector<std::string_view> choices) { return {Kind::choice, false, 0, 0, std::move(choices)}; }

const std::vector<std::string_view> documentLanguages{"en", "ar", "bilingual"};

// The columns whose rule is not "a text, required"; keyed "table.column".
const std::map<std::string, Rule, std::less<>>& rules() {
    // Built once, on the first call, and shared by every check after.
    static const std::map<std::string, Rule, std::less<>> table{
        {"companies.id", id()},
        {"companies.logo", of(Kind::picture)},
        {"companies.default_invoice_language", choice(documentLanguages)},
        {"companies.invoice_design", of(Kind::design)},
        {"customers.id", id()},
        {"customers.company_id", reference(true)},
        {"products.id", id()},
        {"products.company_id", reference(true)},
        {"products.unit_price", amount()},
        {"invoices.id", id()},
        {"invoices.company_id", reference(true)},
        {"invoices.invoice_date", date(false)},
        {"invoices.due_date", date(true)},
        {"invoices.customer_id", reference(false)},
        {"invoices.language", choice(documentLanguages)},
        {"invoices.subtotal", amount()},
        {"invoices.discount", amount()},
        {"invoices.tax_rate", amount()},
        {"invoices.tax", amount()},
        {"invoices.total", amount()},
        {"invoices.paid", amount()},
        {"invoices.balance", amount()},
        {"invoices.status", choice({"draft", "sent", "partial", "paid", "cancelled"})},
        {"invoice_items.id", id()},
        {"invoice_items.invoice_id", reference(false)},
        {"invoice_items.product_id", reference(true)},
        {"invoice_items.position", integer(0, largestId)},
        {"invoice_items.quantity", amount()},
        {"invoice_items.unit_price", amount()},
        {"invoice_items.total", amount()},
        {"payments.id", id()},
        {"payments.invoice_id", reference(false)},
        {"payments.amount", receivedAmount()},
        {"payments.payment_date", date(false)},
        {"proposals.id", id()},
        {"proposals.company_id", reference(false)},
        {"proposals.proposal_date", date(false)},
        {"proposals.valid_until", date(true)},
        {"proposals.customer_id", reference(false)},
        {"proposals.language", choice(documentLanguages)},
        {"proposals.subtotal", amount()},
        {"proposals.discount", amount()},
        {"proposals.tax_rate", amount()},
        {"proposals.tax", amount()},
        {"proposals.total", amount()},
        {"proposals.status", choice({"draft", "sent", "accepted", "rejected", "converted"})},
        {"proposals.invoice_id", reference(true)},
        {"proposal_items.id", id()},
        {"proposal_items.proposal_id", reference(false)},
        {"proposal_items.product_id", reference(true)},
        {"proposal_items.position", integer(0, largestId)},
        {"proposal_items.quantity", amount()},
        {"proposal_items.unit_price", amount()},
        {"proposal_items.total", amount()},
    };
    return table;
}

// A company's numbers keep the ranges its settings are edited within.
std::optional<Rule> companySettingRule(std::string_view column) {
    // A field whose min and max are both 0 has no range, and the column falls back to the table of
    // rules.
    const SettingsField* field = findCompanyColumn(column);
    if (!field || (field->min == 0 && field->max == 0)) return std::nullopt;
    // Integer settings fields check as integers and every other kind as numbers, within the
    // field's own bounds.
    return Rule{field->kind == FieldKind::Integer ? Kind::integer : Kind::number, false, field->min, field->max, {}};
}

Rule ruleOf(std::string_view table, std::string_view column) {
    // For companies, a ranged settings field wins over any entry in the table below.
    if (table == "companies")
        if (const auto rule = companySettingRule(column)) return *rule;
    const auto found = rules().find(std::string(table) + "." + std::string(column));
    // A column that is not listed gets Rule{}: it must be a text, and null is refused as missing.
    return found == rules().end() ? Rule{} : found->second;
}

// The detail for outOfRange and notInteger: both bounds written by jsNumberText and joined by an
// en dash.
std::string rangeText(const Rule& rule) { return jsNumberText(rule.min) + "–" + jsNumberText(rule.max); }

// For example, the document languages give "en, ar, bilingual".
std::string choicesText(const Rule& rule) {
    std::string text;
    for (const auto choice : rule.choices) text += (text.empty() ? "" : ", ") + std::string(choice);
    return text;
}

// Text that is not a JSON object is read back as the default design, which holds no picture.
bool designPicturesAreData(const std::string& text) { return !foreignPictureField(parseJsonOrDiscarded(text)); }

class RowChecker {
public:
    // The id is read before any cell is checked, so only an id already stored as an integer names
    // the row in a refusal; an id of 7.0 does not.
    RowChecker(std::size_t table, std::size_t position, BackupRow& row)
        : table_(backupTables()[table]), position_(position), row_(row) {
        if (const auto idColumn = table_.columnIndex("id"); idColumn && row_[*idColumn] && row_[*idColumn]->isInteger())
            id_ = row_[*idColumn]->integer();
    }

    // Only members present are checked, in column order, so the first faulty column is the one
    // reported; an absent member takes its column's default. The settings check runs afterwards,
    // so a key or value that is present is by then known to be a text.
    void checkAll() {
        for (std::size_t i = 0; i < row_.size(); ++i)
            if (row_[i]) check(table_.columns[i], *row_[i], ruleOf(table_.name, table_.columns[i]));
        if (table_.name == "settings") checkSetting();
    }

private:
    [[noreturn]] void refuse(std::string_view field, const char* reason, std::string detail = {}) const {
        throw BackupRefusal({std::string(table_.name), position_, id_, std::string(field), reason, std::move(detail)});
    }

    void check(std::string_view field, Value& value, const Rule& rule) const {
        // Null passes only a nullable rule; for every other kind it is reported as missing rather
        // than as the wrong type.
        if (value.isNull()) {
            if (!rule.nullable) refuse(field, "missing");
            return;
        }
        switch (rule.kind) {
            case Kind::integer: return checkInteger(field, value, rule);
            // An integer cell also passes a number rule. Positive is checked after the range, so a
            // payments.amount of 0 or -5 is refused as notPositive.
            case Kind::number:
                if (!value.isReal() && !value.isInteger()) refuse(field, "notNumber");
                if (!std::isfinite(value.toDouble())) refuse(field, "notNumber");
                if (value.toDouble() < rule.min || value.toDouble() > rule.max) refuse(field, "outOfRange", rangeText(rule));
                if (rule.positive && value.toDouble() <= 0) refuse(field, "notPositive");
                return;
            case Kind::date:
                if (!value.isText()) refuse(field, "notDate");
                // An empty text means no date only for a nullable date; a required date goes on to
                // isCalendarDate.
                if (rule.nullable && value.text().empty()) return;
                if (!isCalendarDate(value.text())) refuse(field, "notDate");
                return;
            case Kind::choice:
                if (!value.isText()) refuse(field, "notText");
                for (const auto choice : rule.choices)
                    if (value.text() == choice) return;
                // refuse never returns, so a choice that fails cannot fall through into the
                // picture case.
                refuse(field, "notAllowed", choicesText(rule));
            case Kind::picture:
                if (!value.isText()) refuse(field, "notText");
                if (!isPictureData(value.text())) refuse(field, "notPicture");
                return;
            case Kind::design:
                if (!value.isText()) refuse(field, "notText");
                if (!designPicturesAreData(value.text())) refuse(field, "notPicture");
                return;
            case Kind::text:
                if (!value.isText()) refuse(field, "notText");
                return;
        }
    }

    // A real with no fraction is accepted and rewritten in place as an integer, so 42.0 is
    // inserted as 42; 42.5 is refused as notInteger, with the range as its detail.
    void checkInteger(std::string_view field, Value& value, const Rule& rule) const {
        if (value.isReal()) {
            const double d = value.real();
            if (!std::isfinite(d)) refuse(field, "notNumber");
            if (d != std::trunc(d)) refuse(field, "notInteger", rangeText(rule));
            if (d < rule.min || d > rule.max) refuse(field, "outOfRange", rangeText(rule));
            value = Value(static_cast<long long>(d));
            return;
        }
        // Integers are compared as doubles, so an id of 0 is outOfRange against 1 to 2^53.
        if (!value.isInteger()) refuse(field, "notNumber");
        const auto n = value.integer();
        if (static_cast<double>(n) < rule.min || static_cast<double>(n) > rule.max)
            refuse(field, "outOfRange", rangeText(rule));
    }

    // A settings row's value follows the rule of the setting it names: the
    // interface's language and theme, and the company settings a backup from
    // before companies keeps under the company column's own name.
    void checkSetting() const {
        // A settings key is its row's identity, yet SQLite would take a null one.
        if (!row_[0]) refuse("key", "missing");
        // The key and value can be read as texts here because checkAll has already refused a
        // present null or non-text under their default text rule.
        if (!row_[1]) refuse("value", "missing");
        const Value& key = *row_[0];
        const std::string& text = row_[1]->text();
        for (const char* global : {"language", "theme"}) {
            const SettingsField& field = *findSettingsField(global);
            // The detail lists only the field's first two choices.
            if (key.text() == global && !isChoiceOf(field, text))
                refuse("value", "notAllowed", std::string(field.choices[0]) + ", " + std::string(field.choices[1]));
        }
        const Rule company = ruleOf("companies", key.text());
        // Keys that name no column of backupTables()[1], and the key "id", need no further checks.
        if (!backupTables()[1].columnIndex(key.text()) || key.text() == "id") return;
        Value asColumn(text);
        // Only the local copy becomes a number; the stored settings value stays the text it was.
        if (company.kind == Kind::integer || company.kind == Kind::number) {
            if (trimText(text).empty()) return;  // read as the default
            double number = 0;
            const std::string trimmed(trimText(text));
            const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
            // The whole trimmed text must parse, so "12abc" or "1,5" is refused as notNumber.
            if (ec != std::errc() || end != trimmed.data() + trimmed.size()) refuse("value", "notNumber");
            // It is kept as a real, so an integer setting of "5.5" is refused by checkInteger as
            // notInteger, while "5" passes.
            asColumn = Value(number);
        }
        Rule rule = company;
        // Nullable, so an empty text passes a date rule.
        rule.nullable = true;
        check("value", asColumn, rule);
    }

    const BackupTable& table_;
    std::size_t position_;
    BackupRow& row_;
    std::optional<std::int64_t> id_;
};

}  // namespace

// Runs on each row before it is inserted, and may change the row in place.
void checkBackupRow(std::size_t table, std::size_t position, BackupRow& row) {
    RowChecker(table, position, row).checkAll();
}

}  // namespace tallyvane
