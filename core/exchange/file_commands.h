#pragma once
// The three file commands the interface uses for paths picked in a file
// dialog: a backup written and read as text, and a binary file (the item
// template). They are deliberately thin: no path checks, no folders
// created, no size limits; each works in one piece, in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane {

// Creates or truncates the file at `path` and writes the UTF-8 bytes of
// `contents` (no byte order mark). Fails with "Could not write PATH: "
// followed by the system's description; a failed write may leave the file
// created or truncated.
void writeTextFile(const std::string& path, std::string_view contents);

// As writeTextFile, with the bytes written as they are.
void writeBinaryFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole file as text, unchanged (a byte order mark stays). Fails with
// "Could not read PATH: " and the system's description, or
// "stream did not contain valid UTF-8" when the bytes are not UTF-8.
std::string readTextFile(const std::string& path);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace tallyvane
