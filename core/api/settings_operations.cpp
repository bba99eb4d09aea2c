/*
 * Registers the settings and company operations. Each incoming value is looked up in the settings
 * field list, and valueOfKind checks it against the field's kind, choices or range, giving the
 * value a company column stores; settingText turns that value into a settings row's text. Fields
 * with a column belong to a company and are saved only through updateCompany, while the others go
 * through saveSetting or saveGlobalSettings.
 */
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "error.h"
#include "design/invoice_design.h"
#include "records/companies_settings.h"

namespace tallyvane {
namespace {

// Every member of `fields` must name a settings field.
const SettingsField& knownField(const Args& fields, const std::string& name) {
    // An unknown name fails with its qualified name, such as fields.foo, rather than being
    // skipped.
    const SettingsField* field = findSettingsField(name);
    if (!field) throw Error("Unknown argument '" + fields.qualified(name) + "'");
    return *field;
}

// Argument `member` checked against a field's kind and choices, as a
// company column stores it: texts as given, the design as its JSON text.
Value valueOfKind(const Args& args, const char* member, const SettingsField& field) {
    switch (field.kind) {
        case FieldKind::Text: {
            std::string text = args.text(member);
            if (!isChoiceOf(field, text)) badArgument(args.qualified(member), choicesText(field).c_str());
            // The logo is the only text field that is also checked as a data:image/ picture.
            if (field.name == "logo" && !isPictureData(text))
                badArgument(args.qualified(member), "a picture as a data:image/ address, or empty");
            return text;
        }
        case FieldKind::Integer: {
            const auto n = args.integer(member);
            // Integers are compared against the range as doubles.
            if (!isInRange(field, static_cast<double>(n))) badArgument(args.qualified(member), rangeText(field).c_str());
            return n;
        }
        case FieldKind::Number: {
            const double n = args.number(member);
            if (!isInRange(field, n)) badArgument(args.qualified(member), rangeText(field).c_str());
            return n;
        }
        case FieldKind::Design: {
            const Json& design = args.object(member);
            // A non-null result names the offending picture member, which is reported under the
            // design's own name.
            if (const char* picture = foreignPictureField(design))
                badArgument(args.qualified(member) + "." + picture, "a picture as a data:image/ address, or empty");
            return design.dump();
        }
    }
    // Reached only for a kind the switch does not list.
    throw Error("Unsupported field kind");
}

Value columnValue(const Args& fields, const SettingsField& field) {
    // The member read is the field's own name, so the argument keys must match the field names
    // exactly.
    return valueOfKind(fields, std::string(field.name).c_str(), field);
}

// The same value as the text a settings row holds.
std::string settingText(const Value& value) {
    // Reals go through JSON for the shortest text that reads back the same, so 0.1 gives "0.1"
    // rather than a fixed number of digits.
    if (value.isReal()) return Json(value.real()).dump();  // shortest form that reads back the same
    return value.toText();
}

Json nothing() { return Json(nullptr); }

}  // namespace

void registerSettingsOperations(OperationTable& table) {
    table.add("loadSettings", [](OperationContext& ctx, const Args&) {
        return loadSettings(ctx.db());
    });

    table.add("saveSetting", [](OperationContext& ctx, const Args& args) {
        const std::string name = args.text("field");
        const SettingsField* field = findSettingsField(name);
        if (!field) throw Error("Invalid argument 'field': '" + name + "' is not a setting");
        // Company fields live in the company's row; their old settings rows are only ever read.
        if (!field->column.empty())
            throw Error("Invalid argument 'field': '" + name + "' is a company field (use updateCompany)");
        // The value is checked as the field's kind, and errors name it under the argument value.
        const std::string text = settingText(valueOfKind(args, "value", *field));
        saveSetting(ctx.db(), *field, text);
        return nothing();
    });

    table.add("saveGlobalSettings", [](OperationContext& ctx, const Args& args) {
        const Args fields = args.nested("fields");
        std::vector<std::pair<const SettingsField*, std::string>> values;
        // saveGlobalSettings runs only after the loop, so one unknown name stops the whole save
        // before anything is written.
        for (const auto& item : fields.json().items()) {
            const SettingsField& field = knownField(fields, item.key());
            // Company fields and nulls are skipped silently here, whereas updateCompany refuses
            // any field that is not a company field.
            if (!field.column.empty() || item.value().is_null()) continue;
            values.emplace_back(&field, settingText(columnValue(fields, field)));
        }
        saveGlobalSettings(ctx.db(), values);
        return nothing();
    });

    table.add("listCompanies", [](OperationContext& ctx, const Args&) {
        return listCompanies(ctx.db());
    });

    table.add("getCompanyProfile", [](OperationContext& ctx, const Args& args) {
        const auto profile = getCompanyProfile(ctx.db(), args.integer("companyId"));
        return profile ? *profile : nothing();
    });

    table.add("resolveActiveCompany", [](OperationContext& ctx, const Args& args) {
        return resolveActiveCompany(ctx.db(), args.integer("companyId"));
    });

    table.add("ensurePrefixFree", [](OperationContext& ctx, const Args& args) {
        ensurePrefixFree(ctx.db(), args.text("prefix"), args.optionalInteger("excludeId"));
        return nothing();
    });

    table.add("updateCompany", [](OperationContext& ctx, const Args& args) {
        const auto companyId = args.integer("companyId");
        const Args fields = args.nested("fields");
        std::vector<CompanyFieldValue> values;
        for (const auto& item : fields.json().items()) {
            const SettingsField& field = knownField(fields, item.key());
            if (field.column.empty())
                throw Error("Invalid argument '" + fields.qualified(item.key()) + "': not a company field");
            if (item.value().is_null()) continue;  // not given
            values.push_back({&field, columnValue(fields, field)});
        }
        updateCompany(ctx.db(), companyId, values);
        return nothing();
    });

    table.add("createCompany", [](OperationContext& ctx, const Args& args) {
        const Args settings = args.nested("settings");
        // Every key is checked first, so an unknown one fails before any default is read.
        for (const auto& item : settings.json().items()) knownField(settings, item.key());
        CompanyDefaults d;
        // Each name passed must be a known settings field, as the lookup's result is used
        // directly.
        const auto field = [&](const char* name) { return columnValue(settings, *findSettingsField(name)); };
        d.invoiceNumberLength = field("invoiceNumberLength").integer();
        // The currency and the proposal prefix are read as plain text, without the field checks
        // the others get.
        d.defaultCurrency = settings.text("defaultCurrency");
        d.defaultInvoiceLanguage = field("defaultInvoiceLanguage").toText();
        d.defaultTaxRate = field("defaultTaxRate").real();
        d.defaultDueDays = field("defaultDueDays").integer();
        d.invoiceDesignJson = field("invoiceDesign").text();
        d.proposalPrefix = settings.text("proposalPrefix");
        d.defaultValidityDays = field("defaultValidityDays").integer();
        // The company's names and prefix come from the top-level arguments, not from settings.
        return Json(createCompany(ctx.db(), args.text("name"), args.text("nameArabic"), args.text("prefix"), d));
    });

    table.add("deleteCompany", [](OperationContext& ctx, const Args& args) {
        return Json(deleteCompany(ctx.db(), args.integer("companyId")));
    });
}

}  // namespace tallyvane
