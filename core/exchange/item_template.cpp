/*
 * Builds the item template workbook through WorkbookFile and libxlsxwriter. The Items sheet holds
 * only the header row. The Instructions sheet holds numbered steps and a two-row example under the
 * same headers, and the Products sheet lists the given products one per row. The Items headers
 * contain words that matchImportHeader recognises, in the order of the import's fallback columns.
 */
#include "exchange/item_template.h"

#include <xlsxwriter.h>

#include <array>

#include "exchange/workbook_file.h"

namespace tallyvane {
namespace {

// Each header names one import field. "Description (Arabic)" contains "arabic" and is matched
// before "description"; "Quantity" contains "quantity", and "Unit Price" contains "price".
constexpr std::array<const char*, 4> templateHeaders{
    "Description (English) / الوصف بالإنجليزية",
    "Description (Arabic) / الوصف بالعربية",
    "Quantity / الكمية",
    "Unit Price / سعر الوحدة",
};

constexpr std::array<const char*, 4> productHeaders{
    "Name / الاسم",
    "Arabic Name / الاسم بالعربية",
    "Unit / الوحدة",
    "Unit Price / سعر الوحدة",
};

constexpr std::array<const char*, 6> instructions{
    "1. Enter one item per row in the \"Items\" sheet. / أدخل بنداً واحداً في كل صف في ورقة \"Items\".",
    "2. Description: English, Arabic, or both — at least one is required. / الوصف: بالإنجليزية أو العربية أو "
    "كليهما — واحد منهما على الأقل مطلوب.",
    "3. Quantity: a number. If left empty it is 1. / الكمية: رقم، وإذا تُركت فارغة تُحتسب 1.",
    "4. Unit Price: a number without currency symbols. If empty and the description matches a saved product, the "
    "product price is used. / سعر الوحدة: رقم بدون رمز العملة. إذا تُرك فارغاً وتطابق الوصف مع منتج محفوظ يُستخدم "
    "سعر المنتج.",
    "5. Do not change or remove the header row. / لا تغيّر صف العناوين ولا تحذفه.",
    "6. Save the file, then click \"Import from Excel\" on the invoice. / احفظ الملف ثم اضغط \"استيراد من Excel\" في "
    "الفاتورة.",
};

void setWidths(lxw_worksheet* sheet, const std::array<double, 4>& widths) {
    // Sets columns 0 to 3 to the given widths, in libxlsxwriter's character units.
    for (lxw_col_t c = 0; c < widths.size(); ++c) worksheet_set_column(sheet, c, c, widths[c], nullptr);
}

template <std::size_t N>
void writeRow(lxw_worksheet* sheet, lxw_row_t row, const std::array<const char*, N>& texts, lxw_format* format) {
    for (lxw_col_t c = 0; c < N; ++c) worksheet_write_string(sheet, row, c, texts[c], format);
}

}  // namespace

std::vector<std::uint8_t> buildItemTemplate(const std::vector<TemplateProduct>& products) {
    // The workbook is not streamed, so it is built in memory and cells need not be written row by
    // row.
    WorkbookFile file("the template workbook", false);
    lxw_workbook* book = file.book();
    lxw_doc_properties properties{};
    properties.title = "Invoice items";
    properties.author = "Tallyvane";
    workbook_set_properties(book, &properties);
    // The header format is shared with the other workbooks through addHeaderFormat.
    lxw_format* header = addHeaderFormat(book);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 14);
    format_set_text_wrap(title);
    lxw_format* wrapped = workbook_add_format(book);
    format_set_text_wrap(wrapped);
    lxw_format* boldWrapped = workbook_add_format(book);
    format_set_bold(boldWrapped);
    format_set_text_wrap(boldWrapped);

    lxw_worksheet* items = workbook_add_worksheet(book, "Items");
    setWidths(items, {42, 42, 16, 20});
    worksheet_set_row(items, 0, 36, nullptr);
    writeRow(items, 0, templateHeaders, header);
    // Freezing the first row keeps the headers in view while the user scrolls the items.
    worksheet_freeze_panes(items, 1, 0);

    lxw_worksheet* help = workbook_add_worksheet(book, "Instructions");
    setWidths(help, {42, 42, 16, 20});
    worksheet_set_row(help, 0, 28, nullptr);
    worksheet_write_string(help, 0, 0, "How to fill this template / طريقة تعبئة القالب", title);
    // The steps fill row indexes 1 to 6. Index 7 stays empty as a gap before the "Example" title
    // at index 8.
    for (lxw_row_t r = 0; r < instructions.size(); ++r) worksheet_write_string(help, r + 1, 0, instructions[r], wrapped);
    worksheet_write_string(help, 8, 0, "Example / مثال", boldWrapped);
    // The example repeats the Items headers at index 9, with two filled rows below them.
    // Quantities and prices are written as numbers, so the user sees the layout the Items sheet
    // expects.
    writeRow(help, 9, templateHeaders, header);
    worksheet_write_string(help, 10, 0, "Network Service", nullptr);
    worksheet_write_string(help, 10, 1, "خدمة الشبكة", nullptr);
    worksheet_write_number(help, 10, 2, 1, nullptr);
    worksheet_write_number(help, 10, 3, 500000, nullptr);
    worksheet_write_string(help, 11, 0, "Installation", nullptr);
    worksheet_write_string(help, 11, 1, "التركيب", nullptr);
    worksheet_write_number(help, 11, 2, 2, nullptr);
    worksheet_write_number(help, 11, 3, 75000, nullptr);

    lxw_worksheet* list = workbook_add_worksheet(book, "Products");
    setWidths(list, {36, 36, 14, 18});
    worksheet_set_row(list, 0, 36, nullptr);
    writeRow(list, 0, productHeaders, header);
    worksheet_freeze_panes(list, 1, 0);
    // Products start at row index 1 below the header and follow the given order. Prices are
    // written as numbers, not text.
    lxw_row_t row = 1;
    for (const TemplateProduct& product : products) {
        worksheet_write_string(list, row, 0, product.name.c_str(), nullptr);
        worksheet_write_string(list, row, 1, product.nameArabic.c_str(), nullptr);
        worksheet_write_string(list, row, 2, product.unit.c_str(), nullptr);
        worksheet_write_number(list, row, 3, product.unitPrice, nullptr);
        ++row;
    }

    // finish closes the workbook and returns its bytes. The WorkbookFile destructor removes the
    // temporary file either way.
    return file.finish();
}

}  // namespace tallyvane
