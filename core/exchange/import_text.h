#pragma once
// The text of a CSV file as spreadsheet programs save it: UTF-8 with or
// without a byte order mark, UTF-16 ("Unicode text") by its mark, or, on
// Arabic Windows, the Windows-1256 code page.
#include <string>
#include <string_view>

namespace tallyvane {

struct ImportText {
    std::string text;            // UTF-8, without a byte order mark
    bool readAsWindows1256 = false;  // the bytes were not UTF-8: the user is told before importing
};

// UTF-8 or UTF-16 by a byte order mark; without one, UTF-16 when the bytes
// hold NULs (which no text file does), UTF-8 when they are well formed, and
// Windows-1256 otherwise (every byte is a character there). Bytes a decoder
// cannot read become U+FFFD.
ImportText decodeImportText(std::string_view bytes);

}  // namespace tallyvane
