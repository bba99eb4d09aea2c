/*
 * Finds an embedded interface file by exact path with a linear scan over the table. It inflates a
 * file into a buffer of its recorded size. It also picks a content type from the path's extension.
 */
#include "embedded_files.h"

#include <brotli/decode.h>

#include <stdexcept>

namespace tallyvane {

const EmbeddedFile* findEmbeddedFile(std::string_view path) {
    for (const auto& file : embeddedFiles())
        if (file.path == path) return &file;
    return nullptr;
}

std::string decompress(const EmbeddedFile& file) {
    std::string out(file.size, '\0');
    std::size_t size = out.size();
    // The buffer holds exactly the recorded length. Output that would not fit fails the decode,
    // and shorter output fails the size check, so either one throws as damage.
    if (BrotliDecoderDecompress(file.compressed.size(), reinterpret_cast<const uint8_t*>(file.compressed.data()),
                                &size, reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
        size != file.size)
        throw std::runtime_error("embedded file " + std::string(file.path) + " is damaged");
    return out;
}

std::string_view contentType(std::string_view path) {
    // Only the text after the last dot counts, so "/a.min.js" is JavaScript. A path without a dot,
    // or with an unknown extension, gives application/octet-stream.
    const auto dot = path.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? "" : path.substr(dot + 1);
    if (ext == "html") return "text/html; charset=utf-8";
    if (ext == "js") return "text/javascript; charset=utf-8";
    if (ext == "css") return "text/css; charset=utf-8";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "png") return "image/png";
    if (ext == "woff") return "font/woff";
    if (ext == "woff2") return "font/woff2";
    if (ext == "json") return "application/json";
    return "application/octet-stream";
}

}  // namespace tallyvane
