#!/usr/bin/python3
"""Workbooks for the item import and template tests, written and read by
openpyxl, the library most spreadsheets made by scripts come from.

  workbooks.py write DIR           writes features.xlsx into DIR
  workbooks.py check-template XLSX checks the template workbook; prints each problem
  workbooks.py same XLSX XLSX      checks that two workbooks hold the same sheets and values
  workbooks.py accountant XLSX     prints the accountant's workbook as JSON: each sheet's values
                                   (dates as YYYY-MM-DD) and each cell's kind, and its problems
  workbooks.py csv FILE...         prints CSV files as JSON lists of rows
"""
import csv
import datetime
import json
import sys
import zipfile

import openpyxl

HEADERS = [
    "Description (English) / الوصف بالإنجليزية",
    "Description (Arabic) / الوصف بالعربية",
    "Quantity / الكمية",
    "Unit Price / سعر الوحدة",
]
PRODUCT_HEADERS = ["Name / الاسم", "Arabic Name / الاسم بالعربية", "Unit / الوحدة", "Unit Price / سعر الوحدة"]


def write(folder):
    """A sheet before " Items ", Arabic headers on row 2, gaps, a formula,
    numbers typed as text and a boolean. openpyxl stores texts as inline
    strings; LibreOffice, saving the same sheet, as shared strings."""
    book = openpyxl.Workbook()
    notes = book.active
    notes.title = "Notes"
    notes["A1"] = "Description"
    notes["A2"] = "not this sheet"
    items = book.create_sheet(" Items ")
    items["A1"] = "فاتورة شهر مارس"
    items.append(["الوصف", "الوصف بالعربية", "الكمية", "السعر"])
    items.append(["Cable", "كابل", 2, 1500])
    items.append(["Router", None, "٣", "1,250.5"])
    items["A6"] = "Gap row"
    items["C6"] = 4
    items["D6"] = "=C6*2.5"
    items["A7"] = "Boolean"
    items["B7"] = True
    book.save(f"{folder}/features.xlsx")


def check_template(path):
    problems = []
    book = openpyxl.load_workbook(path)

    def expect(what, actual, wanted):
        if actual != wanted:
            problems.append(f"{what}: {actual!r}, expected {wanted!r}")

    expect("sheets", book.sheetnames, ["Items", "Instructions", "Products"])
    expect("creator", book.properties.creator, "Tallyvane")
    with zipfile.ZipFile(path) as package:
        application = package.read("docProps/app.xml").decode()
    expect("producer named", "<Application>Tallyvane</Application>" in application, True)
    expect("another producer named", "Excel" in application, False)
    if problems:
        return problems
    items, help_sheet, products = book["Items"], book["Instructions"], book["Products"]

    def header_style(cell, what):
        expect(f"{what} bold", cell.font.b, True)
        expect(f"{what} font colour", str(cell.font.color.rgb)[-6:], "FFFFFF")
        expect(f"{what} fill", cell.fill.fill_type, "solid")
        expect(f"{what} fill colour", str(cell.fill.fgColor.rgb)[-6:], "0F766E")
        expect(f"{what} vertical alignment", cell.alignment.vertical, "center")
        expect(f"{what} horizontal alignment", cell.alignment.horizontal, None)
        expect(f"{what} wrap", cell.alignment.wrap_text, True)
        expect(f"{what} number format", cell.number_format, "General")

    def widths(sheet, wanted):
        for letter, width in zip("ABCD", wanted):
            # Writers store the width with its cell padding (42 is written 42.71).
            expect(f"{sheet.title} width {letter}", int(sheet.column_dimensions[letter].width or 0), width)

    expect("Items rows", [[c.value for c in row] for row in items.iter_rows()], [HEADERS])
    for cell in items[1]:
        header_style(cell, f"Items {cell.coordinate}")
    expect("Items header height", items.row_dimensions[1].height, 36)
    expect("Items frozen", items.freeze_panes, "A2")
    widths(items, [42, 42, 16, 20])

    expect("Instructions A1", help_sheet["A1"].value, "How to fill this template / طريقة تعبئة القالب")
    expect("Instructions A1 size", help_sheet["A1"].font.sz, 14)
    expect("Instructions A1 bold", help_sheet["A1"].font.b, True)
    expect("Instructions row 1 height", help_sheet.row_dimensions[1].height, 28)
    for row in range(2, 8):
        cell = help_sheet.cell(row, 1)
        expect(f"Instructions A{row} starts", (cell.value or "")[:3], f"{row - 1}. ")
        expect(f"Instructions A{row} wrap", cell.alignment.wrap_text, True)
    expect("Instructions A8", help_sheet["A8"].value, None)
    expect("Instructions A9", help_sheet["A9"].value, "Example / مثال")
    expect("Instructions A9 bold", help_sheet["A9"].font.b, True)
    expect("Instructions example header", [c.value for c in help_sheet[10]], HEADERS)
    header_style(help_sheet["D10"], "Instructions D10")
    expect("Instructions example height", help_sheet.row_dimensions[10].height, None)
    expect("Instructions example", [c.value for c in help_sheet[11]], ["Network Service", "خدمة الشبكة", 1, 500000])
    expect("Instructions example", [c.value for c in help_sheet[12]], ["Installation", "التركيب", 2, 75000])
    expect("Instructions frozen", help_sheet.freeze_panes, None)
    widths(help_sheet, [42, 42, 16, 20])

    rows = [[c.value for c in row] for row in products.iter_rows()]
    expect("Products header", rows[0], PRODUCT_HEADERS)
    for cell in products[1]:
        header_style(cell, f"Products {cell.coordinate}")
    expect("Products header height", products.row_dimensions[1].height, 36)
    expect("Products frozen", products.freeze_panes, "A2")
    widths(products, [36, 36, 14, 18])
    for row in products.iter_rows(min_row=2):
        expect(f"Products D{row[3].row} type", row[3].data_type, "n")
        expect(f"Products D{row[3].row} format", row[3].number_format, "General")
    print("\n".join("\t".join("" if v is None else str(v) for v in row) for row in rows[1:]))
    return problems


def accountant(path):
    """Values, kinds ("s" text, "n" number, "d" date) and number formats of
    every cell, and what breaks the workbook's promises: header style, the
    frozen header, formulas."""
    book = openpyxl.load_workbook(path)
    problems = []
    sheets = {}
    for sheet in book.worksheets:
        if sheet.freeze_panes != "A2":
            problems.append(f"{sheet.title} frozen at {sheet.freeze_panes!r}")
        if sheet.row_dimensions[1].height != 36:
            problems.append(f"{sheet.title} header height {sheet.row_dimensions[1].height!r}")
        rows = []
        for row in sheet.iter_rows():
            cells = []
            for cell in row:
                if cell.row == 1:
                    fill = str(cell.fill.fgColor.rgb)[-6:]
                    if not cell.font.b or fill != "0F766E" or str(cell.font.color.rgb)[-6:] != "FFFFFF":
                        problems.append(f"{sheet.title} {cell.coordinate} not styled as a header")
                if cell.data_type == "f":
                    problems.append(f"{sheet.title} {cell.coordinate} holds a formula: {cell.value!r}")
                value = cell.value
                if isinstance(value, datetime.datetime):
                    value = value.date().isoformat()
                cells.append({"v": value, "t": "d" if cell.is_date else cell.data_type, "f": cell.number_format})
            rows.append(cells)
        sheets[sheet.title] = rows
    print(json.dumps({"sheets": sheets, "problems": problems}, ensure_ascii=False))
    return []


def csv_files(paths):
    out = {}
    for path in paths:
        with open(path, newline="", encoding="utf-8") as f:
            out[path] = list(csv.reader(f))
    print(json.dumps(out, ensure_ascii=False))
    return []


def values(path):
    book = openpyxl.load_workbook(path)
    return {name: [[c.value for c in row] for row in book[name].iter_rows()] for name in book.sheetnames}


def main():
    command, *args = sys.argv[1:]
    if command == "write":
        write(args[0])
        return 0
    if command == "check-template":
        problems = check_template(args[0])
    elif command == "accountant":
        problems = accountant(args[0])
    elif command == "csv":
        problems = csv_files(args)
    elif command == "same":
        first, second = values(args[0]), values(args[1])
        problems = [] if first == second else [f"{first!r}\n!=\n{second!r}"]
    else:
        raise SystemExit(__doc__)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
