// Windows threads, a critical section and a condition variable: the
// -win32 mingw runtime that the module is built with has no std::thread.
#include "cli/task_thread.h"

#include <windows.h>

#include <stdexcept>
#include <utility>

namespace quorrel {

// The same state as the std::thread build. The critical section and the condition variable are set
// up in the constructor and deleted in the destructor.
struct TaskThread::Shared {
    CRITICAL_SECTION lock;
    CONDITION_VARIABLE changed;
    std::function<void()> job;
    bool busy = false;
    bool stopping = false;
    std::exception_ptr failure;
    HANDLE thread = nullptr;
};

namespace {

// Enters the critical section for a scope and leaves it however the scope ends, including when an
// exception unwinds.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
    ~Locked() { LeaveCriticalSection(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

}  // namespace

int CoreCount() {
    // ALL_PROCESSOR_GROUPS counts the active processors in every group, not only in the calling
    // thread's group.
    const DWORD cores = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return cores == 0 ? 1 : static_cast<int>(cores);
}

TaskThread::TaskThread() : shared_(std::make_unique<Shared>()) {
    InitializeCriticalSection(&shared_->lock);
    InitializeConditionVariable(&shared_->changed);
    // A lambda without captures converts to the plain function pointer CreateThread takes; Shared
    // reaches it through the void* argument.
    auto start = [](void* shared) -> DWORD {
        Loop(*static_cast<Shared*>(shared));
        return 0;
    };
    shared_->thread = CreateThread(nullptr, 0, start, shared_.get(), 0, nullptr);
    // The constructor throws here, so the destructor never runs. The critical section is deleted
    // now, and the unique_ptr frees Shared.
    if (shared_->thread == nullptr) {
        DeleteCriticalSection(&shared_->lock);
        throw std::runtime_error("cannot start a thread");
    }
}

TaskThread::~TaskThread() {
    {
        Locked locked(shared_->lock);
        while (shared_->busy) SleepConditionVariableCS(&shared_->changed, &shared_->lock, INFINITE);
        shared_->stopping = true;
    }
    WakeAllConditionVariable(&shared_->changed);
    // The worker still uses the critical section until Loop returns, so the thread must end before
    // the section is deleted.
    WaitForSingleObject(shared_->thread, INFINITE);
    CloseHandle(shared_->thread);
    DeleteCriticalSection(&shared_->lock);
}

void TaskThread::Post(std::function<void()> job) {
    {
        Locked locked(shared_->lock);
        shared_->job = std::move(job);
        shared_->busy = true;
    }
    WakeAllConditionVariable(&shared_->changed);
}

void TaskThread::Wait() {
    Locked locked(shared_->lock);
    while (shared_->busy) SleepConditionVariableCS(&shared_->changed, &shared_->lock, INFINITE);
    // The rethrow happens while Locked is held; its destructor leaves the critical section as the
    // exception unwinds.
    if (shared_->failure) std::rethrow_exception(std::exchange(shared_->failure, nullptr));
}

void TaskThread::Loop(Shared& shared) {
    // Held for the whole loop. SleepConditionVariableCS releases it while asleep and takes it back
    // on waking, and Locked's destructor leaves it when Loop returns.
    Locked locked(shared.lock);
    for (;;) {
        while (!shared.busy && !shared.stopping) SleepConditionVariableCS(&shared.changed, &shared.lock, INFINITE);
        if (!shared.busy) return;
        std::function<void()> job = std::move(shared.job);
        // Released around the job so that the owner can enter the critical section to wait on it.
        LeaveCriticalSection(&shared.lock);
        const std::exception_ptr failure = RunJob(job);
        EnterCriticalSection(&shared.lock);
        shared.failure = failure;
        shared.busy = false;
        WakeAllConditionVariable(&shared.changed);
    }
}

}  // namespace quorrel
