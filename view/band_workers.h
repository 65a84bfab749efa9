#pragma once
// Workers that share one job of numbered tasks: the hidden-line build fills its depth buffer band
// by band on them, each band's rows written by one task only, so that the result does not depend
// on which thread runs which band, or when.
//
// Run(count, job) calls job(k) exactly once for each k in 0 .. count - 1, on the calling thread
// and on the workers at once, and returns when every call has returned. The tasks are taken in
// order, each by whichever thread is free first. The workers are started at the first Run that
// has more than one task, and sleep between runs; the destructor stops them. A job must not
// throw. With no workers (a machine of one processor) every task runs on the calling thread.
//
//   TBandWorkers workers(3);
//   workers.Run(8, fill);   -> fill(0) ... fill(7), each once, on up to four threads
//
// Cost: a run wakes the sleeping workers (a system call) and each task is taken with one atomic
// exchange; a worker that wakes after the last task has been taken does nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TBandWorkers {
  public:
    // The workers beside the calling thread: one fewer than the processors the process may run
    // on, at most kMaxWorkers.
    static constexpr int kMaxWorkers = 3;
    static int DefaultWorkers();

    explicit TBandWorkers(int workers = DefaultWorkers());
    ~TBandWorkers();
    TBandWorkers(const TBandWorkers &) = delete;
    TBandWorkers &operator=(const TBandWorkers &) = delete;

    template <class Job> void Run(int count, Job &job) {
        RunTasks(
            count, [](void *context, int task) { (*static_cast<Job *>(context))(task); }, &job);
    }

  private:
    using TTask = void (*)(void *context, int task);

    void RunTasks(int count, TTask task, void *context);
    // Takes and runs the tasks of the run `run` until none is left.
    void Work(std::uint32_t run, TTask task, void *context, int count);
    void WorkerLoop();

    int workers_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // What the workers read under the mutex when they wake.
    std::uint32_t run_ = 0; // the number of the latest run
    TTask task_ = nullptr;
    void *context_ = nullptr;
    int count_ = 0;
    bool stopping_ = false;
    // The run's number in the high half, the next task to take in the low half: a worker still
    // holding an earlier run's number can take nothing of a later one.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<int> finished_{0}; // tasks of the current run that have returned
};
