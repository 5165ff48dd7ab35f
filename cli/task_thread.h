// One thread that runs one posted job at a time, so that a stage of the
// frame pipeline can overlap with the others. Threads are the platform's
// own: std::thread on Linux, Windows threads in the Windows build (whose
// runtime has no std::thread).
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace quorrel {

// Cores the machine offers this process, at least 1.
int CoreCount();

class TaskThread {
public:
    TaskThread();
    // Waits for the job in hand, then stops the thread.
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Starts `job`. The previous job must have been waited for.
    void Post(std::function<void()> job);

    // Waits until the posted job has finished and rethrows what it threw.
    // Returns at once when nothing was posted.
    void Wait();

private:
    struct Shared;  // the job, its state and the platform's lock and thread
    // Runs jobs as they come, until stopped.
    static void Loop(Shared& shared);
    // Runs one job, keeping what it threw.
    static std::exception_ptr RunJob(const std::function<void()>& job) {
        try {
            job();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    std::unique_ptr<Shared> shared_;
};

}  // namespace quorrel
