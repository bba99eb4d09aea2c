#pragma once
// One background thread that runs posted jobs in arrival order: the database
// worker both hosts hand their operations to, so the UI thread never waits
// on SQLite and operations never race each other.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tallyvane {

class Worker {
public:
    Worker();
    ~Worker();  // finishes the queued jobs, then joins
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tallyvane
