// The file commands, on the bridge under their own names and on the files
// lane. Every argument is decoded and checked before a file is opened, so a
// rejected call leaves the file as it was.
#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "exchange/file_commands.h"

namespace tallyvane {
namespace {

std::vector<std::uint8_t> byteValues(const Args& args, const char* name) {
    const Json& list = args.array(name);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& value = list[i];
        const bool isByte = (value.is_number_unsigned() && value.get<std::uint64_t>() <= 255) ||
                            (value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= 255);
        if (!isByte) badArgument(std::string(name) + "[" + std::to_string(i) + "]", "a byte value from 0 to 255");
        bytes.push_back(static_cast<std::uint8_t>(value.get<std::int64_t>()));
    }
    return bytes;
}

}  // namespace

void registerFileOperations(OperationTable& table) {
    table.add("write_backup_file", [](OperationContext&, const Args& args) {
        const std::string path = args.text("path");
        const std::string contents = args.text("contents");
        args.refuseUnread();
        writeTextFile(path, contents, NewFileAccess::ownerOnly);
        return Json();
    }, Lane::files);
    table.add("read_backup_file", [](OperationContext&, const Args& args) {
        return Json(readTextFile(args.text("path")));
    }, Lane::files);
    table.add("write_binary_file", [](OperationContext&, const Args& args) {
        const std::string path = args.text("path");
        const auto bytes = byteValues(args, "contents");
        args.refuseUnread();
        writeBinaryFile(path, bytes, NewFileAccess::umask);
        return Json();
    }, Lane::files);
}

}  // namespace tallyvane
