/*
 * Builds libxlsxwriter workbooks in a temporary file with a unique name and hands back the
 * finished package as bytes. The constructor reserves the file and opens the workbook, and callers
 * add sheets through book(). finish closes the workbook, rewrites docProps/app.xml with libzip and
 * reads the file back. The destructor removes the file whether or not finish ran. The file also
 * holds the header format and header row that the workbooks share.
 */
#include "exchange/workbook_file.h"

#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>

#include "error.h"

namespace tallyvane {
namespace {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return folder && *folder ? folder : "/tmp";
}

// libxlsxwriter names another program as the producer in docProps/app.xml
// and offers no way to change it: the finished package's part is replaced.
bool nameTallyvaneAsProducer(const std::string& path) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (!archive) return false;
    // The text is static because libzip reads the buffer only when zip_close writes the archive.
    static const std::string properties =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Tallyvane</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
        "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
        "</Properties>";
    const zip_int64_t index = zip_name_locate(archive, "docProps/app.xml", 0);
    zip_source_t* source = index < 0 ? nullptr : zip_source_buffer(archive, properties.data(), properties.size(), 0);
    // A package without this part also fails, so finish reports the workbook as not built.
    // zip_discard leaves the file as it was.
    if (!source) {
        zip_discard(archive);
        return false;
    }
    if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        zip_source_free(source);
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace

WorkbookFile::WorkbookFile(std::string what, bool streamed) : what_(std::move(what)) {
    path_ = temporaryFolder() + "/tallyvane-workbook-XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file, so the name cannot clash. Only
    // the name is kept, and libxlsxwriter writes to that path.
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) throw Error("Could not create a temporary file for " + what_);
    ::close(fd);
    const std::string folder = temporaryFolder();
    lxw_workbook_options options{};
    // Constant-memory mode is libxlsxwriter's streaming mode, which writes each finished row to
    // disk.
    options.constant_memory = streamed ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = const_cast<char*>(folder.c_str());
    options.use_zip64 = LXW_TRUE;
    book_ = workbook_new_opt(path_.c_str(), &options);
    if (!book_) {
        ::unlink(path_.c_str());
        throw Error("Could not build " + what_);
    }
}

WorkbookFile::~WorkbookFile() {
    // A workbook that was never finished is still closed, so its memory is released before the
    // file is removed.
    if (book_) workbook_close(book_);
    ::unlink(path_.c_str());
}

std::vector<std::uint8_t> WorkbookFile::finish() {
    const lxw_error closed = workbook_close(book_);
    // book_ is cleared before anything can throw, so the destructor never closes the workbook a
    // second time.
    book_ = nullptr;
    if (closed != LXW_NO_ERROR) throw Error("Could not build " + what_ + ": " + lxw_strerror(closed));
    if (!nameTallyvaneAsProducer(path_)) throw Error("Could not build " + what_);
    // Opening at the end lets tellg give the file's size for the buffer.
    std::ifstream file(path_, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Error("Could not build " + what_);
    return bytes;
}

lxw_format* addHeaderFormat(lxw_workbook* book) {
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, 0x0F766E);
    format_set_font_color(header, 0xFFFFFF);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(header);
    return header;
}

void writeHeaderRow(lxw_worksheet* sheet, const std::vector<const char*>& texts, lxw_format* header) {
    worksheet_set_row(sheet, 0, 36, nullptr);
    for (lxw_col_t c = 0; c < texts.size(); ++c) worksheet_write_string(sheet, 0, c, texts[c], header);
    worksheet_freeze_panes(sheet, 1, 0);
}

}  // namespace tallyvane
