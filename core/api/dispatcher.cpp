/*
 * Sends each request to a worker by its operation name: file operations to the files worker, all
 * others to the database worker, and staged ones to both in turn.
 */
#include "api/dispatcher.h"

namespace tallyvane {

void Dispatcher::post(std::string request, std::function<void(std::string)> reply) {
    if (bridge_.isStagedOperation(Bridge::operationName(request))) {
        files_.post([this, request = std::move(request), reply = std::move(reply)] {
            auto prepared = bridge_.prepare(request);
            // The file stage's result moves into a second task, so the reply runs on the database
            // worker after the file stage has finished.
            database_.post([this, prepared = std::move(prepared), reply = std::move(reply)] { reply(bridge_.finish(*prepared)); });
        });
        return;
    }
    Worker& worker = bridge_.isFileOperation(Bridge::operationName(request)) ? files_ : database_;
    worker.post([this, request = std::move(request), reply = std::move(reply)] { reply(bridge_.handle(request)); });
}

void Dispatcher::openDatabase() {
    database_.post([this] { bridge_.openDatabase(); });
}

}  // namespace tallyvane
