/*
 * Runs TaskThread on std::thread. The owner posts one job and later waits for it. The worker and
 * the owner pass the job, the busy and stopping flags and the job's exception to each other under
 * one mutex, and every change is announced on one condition variable that both sides wait on.
 */
#include "cli/task_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace quorrel {

struct TaskThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> job;
    // Set by Post and cleared by the worker once the job has finished; Wait and the destructor
    // block until it is false.
    bool busy = false;
    bool stopping = false;
    std::exception_ptr failure;
    std::thread thread;
};

int CoreCount() {
    // hardware_concurrency may report 0 when the count is unknown, hence the floor of 1.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

TaskThread::TaskThread() : shared_(std::make_unique<Shared>()) {
    Shared& shared = *shared_;
    // The lambda holds a reference into the heap-allocated Shared, whose address does not move;
    // the destructor joins before the unique_ptr frees it.
    shared.thread = std::thread([&shared] { Loop(shared); });
}

TaskThread::~TaskThread() {
    {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        // A posted job is waited out first, so stopping is never seen while a job is still
        // pending.
        shared_->changed.wait(lock, [this] { return !shared_->busy; });
        shared_->stopping = true;
    }
    shared_->changed.notify_all();
    shared_->thread.join();
}

void TaskThread::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->job = std::move(job);
        shared_->busy = true;
    }
    shared_->changed.notify_all();
}

void TaskThread::Wait() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return !shared_->busy; });
    // exchange clears the stored failure, so a second Wait after the same job returns normally.
    if (shared_->failure) std::rethrow_exception(std::exchange(shared_->failure, nullptr));
}

void TaskThread::Loop(Shared& shared) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        shared.changed.wait(lock, [&shared] { return shared.busy || shared.stopping; });
        // A pending job is run even when stopping is set; the loop ends only when idle and
        // stopping.
        if (!shared.busy) return;
        std::function<void()> job = std::move(shared.job);
        // The mutex is released while the job runs, so the owner can take it and sleep on the
        // condition variable in Wait.
        lock.unlock();
        const std::exception_ptr failure = RunJob(job);
        lock.lock();
        shared.failure = failure;
        shared.busy = false;
        shared.changed.notify_all();
    }
}

}  // namespace quorrel
