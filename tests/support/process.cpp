/*
 * Runs a shell command and collects its merged output until end of file, returning pclose's
 * status.
 */
#include "support/process.h"

#include <array>
#include <cstdio>
#include <memory>

namespace tallyvane::test {

Outcome run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::string output;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) output.append(buffer.data(), n);
    // release hands the stream to this pclose so the deleter does not close it again.
    const int status = pclose(pipe.release());
    return {status, output};
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace tallyvane::test
