/*
 * Shares numbered tasks between the calling thread and threads started on first need. RunTasks
 * publishes a job under the mutex and wakes the workers, then caller and workers claim indices
 * from the atomic next_ in Work, with the mutex released while tasks run. The job fields and
 * counters serve one run at a time, so a run must return before another begins.
 */
#include "band_workers.h"

#include <sched.h>

#include <algorithm>

int TBandWorkers::DefaultWorkers() {
    // The processors this process may run on (taskset narrows them), else all there are.
    cpu_set_t allowed;
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? CPU_COUNT(&allowed)
                               : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 for an unknown count: 0 - 1 clamps to 0 workers, while 8
    // processors give 3.
    return std::clamp(processors - 1, 0, kMaxWorkers);
}

TBandWorkers::TBandWorkers(int workers) : workers_(std::max(workers, 0)) {}

TBandWorkers::~TBandWorkers() {
    {
        // Without the mutex a worker could test the flag, miss the notify and then sleep, and join
        // would hang.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread &thread : threads_) {
        thread.join();
    }
}

void TBandWorkers::RunTasks(int count, TTask task, void *context) {
    if (count <= 0) {
        return;
    }
    if (workers_ == 0 || count == 1) {
        for (int k = 0; k < count; ++k) {
            task(context, k);
        }
        return;
    }
    if (threads_.empty()) {
        threads_.reserve(static_cast<std::size_t>(workers_));
        for (int k = 0; k < workers_; ++k) {
            threads_.emplace_back([this] { WorkerLoop(); });
        }
    }
    std::uint32_t run = 0;
    {
        const std::lock_guard lock(mutex_);
        run = ++run_;
        task_ = task;
        context_ = context;
        count_ = count;
        // Reset before next_ offers the first task, or a quick worker's increment could be erased
        // and the wait below never end.
        finished_.store(0, std::memory_order_relaxed);
        next_.store(std::uint64_t{run} << 32, std::memory_order_release);
    }
    wake_.notify_all();
    Work(run, task, context, count);
    // Counts returned tasks, not workers: one may still be waking, but finds nothing to take.
    for (int done = finished_.load(std::memory_order_acquire); done < count;
         done = finished_.load(std::memory_order_acquire)) {
        finished_.wait(done, std::memory_order_acquire);
    }
}

void TBandWorkers::Work(std::uint32_t run, TTask task, void *context, int count) {
    std::uint64_t next = next_.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<std::uint32_t>(next >> 32) != run ||
            static_cast<int>(next & 0xFFFFFFFFU) >= count) {
            return;
        }
        // A failed exchange reloads next, so both tests run again. With count 8, taking task 7
        // leaves 8, which ends the loop.
        if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
            continue;
        }
        task(context, static_cast<int>(next & 0xFFFFFFFFU));
        if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
            finished_.notify_all();
        }
        next = next_.load(std::memory_order_acquire);
    }
}

void TBandWorkers::WorkerLoop() {
    // The first run is number 1, so a thread starting after its notify still sees it.
    std::uint32_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || run_ != seen; });
        if (stopping_) {
            return;
        }
        seen = run_;
        const TTask task = task_;
        void *const context = context_;
        const int count = count_;
        lock.unlock();
        Work(seen, task, context, count);
        lock.lock();
    }
}
