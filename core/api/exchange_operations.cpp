// Backup and restore, the item template and the item import. With `path`
// the core reads or writes the file the desktop's dialog chose; without it
// the contents travel over the bridge (the browser host's downloads and
// file chooser).
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "api/groups.h"
#include "api/operation_table.h"
#include "error.h"
#include "exchange/accountant_workbook.h"
#include "exchange/backup_restore.h"
#include "exchange/backup_writer.h"
#include "exchange/file_commands.h"
#include "exchange/item_import.h"
#include "exchange/item_template.h"
#include "records/money.h"
#include "records/parties.h"
#include "storage/connection.h"

namespace tallyvane {
namespace {

// Four output characters per started group of three bytes, so 5 bytes take 8 characters; the
// string is then cut to the length EVP_EncodeBlock reports.
std::string encodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Text whose length is not a multiple of 4 is refused before decoding; every 4 characters give
// room for 3 bytes, so 8 characters allow 6.
std::string decodeBase64(const std::string& text, const char* name) {
    if (text.size() % 4 != 0) badArgument(name, "base64 text");
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) badArgument(name, "base64 text");
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t padding = 0;
    // Counts at most two trailing '=' signs: "QQ==" decodes to 3 bytes, less 2 of padding, which
    // leaves 1.
    for (auto c = text.rbegin(); c != text.rend() && *c == '=' && padding < 2; ++c) ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// The backup named by `path`, or given whole as `text`.
std::unique_ptr<BackupInput> backupSource(const Args& args, std::string& text) {
    // Unknown members are refused first; a path wins when both are given, and the text is read
    // otherwise.
    args.allowOnly({"path", "text"});
    if (args.has("path")) return std::make_unique<BackupFileInput>(args.text("path"));
    // Kept in the caller's string, which the handler holds for as long as it uses the returned
    // input.
    text = args.text("text");
    return std::make_unique<BackupText>(text);
}

// A picked import file; any failure to read it counts as unreadable. The
// limit is far above any item list and keeps a wrong pick out of memory.
std::string readImportFile(const std::string& path) {
    try {
        // The limit is 64u << 20 bytes, that is 67108864; any Error from the read is replaced by
        // the single message "unreadable".
        return readBinaryFile(path, 64u << 20);
    } catch (const Error&) {
        throw Error("unreadable");
    }
}

// Rebuilds each product of the company from its JSON record, taking its id, both names and its
// unit price; at() throws if a record lacks one of these.
std::vector<ImportProduct> importProducts(Database& db, std::int64_t companyId) {
    std::vector<ImportProduct> products;
    for (const Json& p : listProducts(db, companyId))
        products.push_back({p.at("id").get<std::int64_t>(), p.at("name").get<std::string>(),
                            p.at("nameArabic").get<std::string>(), p.at("unitPrice").get<double>()});
    return products;
}

// The same product list as importProducts, but with the unit in place of the id, as the template
// needs.
std::vector<TemplateProduct> templateProducts(Database& db, std::int64_t companyId) {
    std::vector<TemplateProduct> products;
    for (const Json& p : listProducts(db, companyId))
        products.push_back({p.at("name").get<std::string>(), p.at("nameArabic").get<std::string>(),
                            p.at("unit").get<std::string>(), p.at("unitPrice").get<double>()});
    return products;
}

}  // namespace

void registerExchangeOperations(OperationTable& table) {
    // With a path the backup streams into a new owner-only file; without one it is gathered into a
    // single string and returned as text.
    table.add("exportBackup", [](OperationContext& ctx, const Args& args) {
        args.allowOnly({"path"});
        // Read before any writing, so the backup carries the same stamp whichever way it leaves.
        const std::string exportedAt = backupTimestamp();
        if (args.has("path")) {
            const std::string path = args.text("path");
            Database& db = ctx.db();
            writeFileFrom(path, [&](const ByteSink& sink) { writeBackup(db, exportedAt, sink); },
                          NewFileAccess::ownerOnly);
            return Json();
        }
        std::string text;
        writeBackup(ctx.db(), exportedAt, [&](std::string_view piece) { text += piece; });
        return Json{{"text", std::move(text)}};
    });
    // Only checks the backup and does not touch the database; a backup without an export time
    // gives null.
    table.add("openBackup", [](OperationContext&, const Args& args) {
        std::string text;
        const auto input = backupSource(args, text);
        const auto exportedAt = checkBackup(*input);
        return Json{{"exportedAt", exportedAt ? Json(*exportedAt) : Json(nullptr)}};
    });
    table.add("restoreBackup", [](OperationContext& ctx, const Args& args) {
        std::string text;
        const auto input = backupSource(args, text);
        restoreBackup(ctx.db(), *input);
        return Json();
    });
    // Without a path the workbook bytes come back as base64 for the host to download; with one
    // they are written with the process umask.
    table.add("itemTemplate", [](OperationContext& ctx, const Args& args) {
        args.allowOnly({"companyId", "path"});
        const auto companyId = args.integer("companyId");
        const auto path = args.optionalText("path");
        // Built before the path is used, so a bad companyId fails before any file is written.
        const auto bytes = buildItemTemplate(templateProducts(ctx.db(), companyId));
        if (!path) return Json{{"base64", encodeBase64(bytes)}};
        writeBinaryFile(*path, bytes, NewFileAccess::umask);
        return Json();
    });
    table.add("exportInvoicesWorkbook", [](OperationContext& ctx, const Args& args) {
        args.allowOnly({"companyId", "from", "to", "path", "today"});
        const auto companyId = args.integer("companyId");
        WorkbookPeriod period;
        // Both ends of the period are optional; an absent end leaves that side of WorkbookPeriod
        // at its default.
        if (args.has("from")) period.from = args.date("from");
        if (args.has("to")) period.to = args.date("to");
        const auto path = args.optionalText("path");
        const auto bytes = buildAccountantWorkbook(ctx.db(), companyId, period, args.date("today", todayDate()));
        if (!path) return Json{{"base64", encodeBase64(bytes)}};
        // No access mode is passed here, unlike the item template's umask.
        writeBinaryFile(*path, bytes);
        return Json();
    });
    // Reading and decoding a file of up to 64 MB takes seconds: done beside
    // the database's operations, which then only match the rows to products.
    table.addStaged(
        "importItems",
        [](const Args& args) -> std::any {
            // Runs on the files lane without the database: a path is read from disk, otherwise the
            // base64 is decoded, and either way only the parsed rows travel on.
            args.allowOnly({"companyId", "fileName", "base64", "path"});
            const std::string fileName = args.text("fileName");
            const std::string bytes =
                args.has("path") ? readImportFile(args.text("path")) : decodeBase64(args.text("base64"), "base64");
            return readImportRows(fileName, bytes);
        },
        [](OperationContext& ctx, const Args& args) {
            // Relies on the file stage having returned an ImportFile; any other type would throw
            // std::bad_any_cast.
            const auto& file = std::any_cast<const ImportFile&>(ctx.prepared);
            // Only this stage touches the database: it matches the rows against the company's
            // products as they are read now.
            Json result = collectImportItems(file.rows, importProducts(ctx.db(), args.integer("companyId")));
            result["notices"] = importNotices(file);
            return result;
        });
}

}  // namespace tallyvane
