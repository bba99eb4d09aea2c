#pragma once
// The operation bridge: one JSON request {"op", "args"} in, one JSON
// response {"ok", "result"} or {"ok": false, "error"} out. Hosts move these
// texts and nothing else; `handle` never throws.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane {

class Bridge {
public:
    Bridge(std::string host, std::filesystem::path databaseFile);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Runs one request to completion on the calling thread. Callers that may
    // call from several threads serialise through a Worker.
    std::string handle(std::string_view request);

    // A request parsed, with its operation's file stage done if it is staged.
    struct Prepared;
    // The parse and the file stage: on any thread but the database worker's.
    std::shared_ptr<Prepared> prepare(std::string_view request);
    // The rest of a prepared request, on the database worker.
    std::string finish(Prepared& request);

    // Opens and migrates the database now, so that a host can have it ready
    // while its interface loads. A failure is left for the next operation
    // that needs the file: it meets it afresh and reports it.
    void openDatabase();

    // The operation name of a request, or "" when it has none; lets a host
    // keep its own platform operations on its own thread.
    static std::string operationName(std::string_view request);
    // Every operation's name, for tests that must cover them all.
    std::vector<std::string> operationNames() const;
    // File commands run on a thread of their own, not the database worker.
    bool isFileOperation(std::string_view op) const;
    // Operations that read a file on that thread before they use the database.
    bool isStagedOperation(std::string_view op) const;
    static std::string success(std::string_view resultJson);
    static std::string failure(std::string_view message);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tallyvane
