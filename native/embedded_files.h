#pragma once
// The interface's files, stored inside the executable Brotli-compressed and
// keyed by their absolute path ("/index.html", "/assets/...").
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallyvane {

struct EmbeddedFile {
    std::string_view path;
    std::string_view compressed;
    std::size_t size;  // decompressed
};

std::span<const EmbeddedFile> embeddedFiles();

// The file stored under `path`, or nullptr.
const EmbeddedFile* findEmbeddedFile(std::string_view path);

// The plain bytes of a stored file.
std::string decompress(const EmbeddedFile& file);

// The content type for a path's extension; module scripts are text/javascript.
std::string_view contentType(std::string_view path);

}  // namespace tallyvane
