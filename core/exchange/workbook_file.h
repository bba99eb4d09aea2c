#pragma once
// The workbooks the program writes (the item template, the accountant's
// workbook): libxlsxwriter writes to a file, so each is built in a temporary
// file and handed on as bytes.
#include <cstdint>
#include <string>
#include <vector>

typedef struct lxw_workbook lxw_workbook;
typedef struct lxw_worksheet lxw_worksheet;
typedef struct lxw_format lxw_format;

namespace tallyvane {

class WorkbookFile {
public:
    // `what` names the workbook in errors ("the template workbook"). With
    // `streamed`, rows are written to disk as they are finished and must be
    // written top to bottom: memory stays flat whatever the row count.
    WorkbookFile(std::string what, bool streamed);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    lxw_workbook* book() const { return book_; }
    // Closes the workbook and returns the file's bytes. Fails with "Could not
    // build WHAT" and the writer's reason.
    std::vector<std::uint8_t> finish();

private:
    std::string what_, path_;
    lxw_workbook* book_ = nullptr;
};

// The header cells of every sheet we write: bold white text on the
// template's green, centred vertically, wrapped.
lxw_format* addHeaderFormat(lxw_workbook* book);

// The header row: `texts` in the header format, 36 points high, frozen.
void writeHeaderRow(lxw_worksheet* sheet, const std::vector<const char*>& texts, lxw_format* header);

}  // namespace tallyvane
