// The workers that share a job of numbered tasks: every task runs exactly once a run, however many
// threads take part and however many runs follow each other.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "band_workers.h"

namespace {

// How often each task of `count` ran in each of `runs` successive runs on the same workers.
std::vector<std::vector<int>> RunsOf(int workers, int count, int runs) {
    TBandWorkers pool(workers);
    std::vector<std::vector<int>> seen;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::atomic<int>> times(static_cast<std::size_t>(count));
        auto job = [&times](int task) { times[static_cast<std::size_t>(task)].fetch_add(1); };
        pool.Run(count, job);
        seen.emplace_back();
        for (const std::atomic<int> &t : times) {
            seen.back().push_back(t.load());
        }
    }
    return seen;
}

TEST(BandWorkers, EveryTaskRunsOnceInEveryRun) {
    struct Row {
        int workers;
        int count;
        int runs;
    };

    const Row rows[] = {
        {0, 5,   3  }, // all on the calling thread
        {3, 0,   3  }, // nothing to do
        {3, 1,   3  }, // one task: no worker needed
        {1, 7,   50 },
        {3, 16,  300}, // many short runs: a worker late for one run takes nothing of the next
        {3, 100, 20 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.workers << " workers, " << row.count << " tasks");
        const auto seen = RunsOf(row.workers, row.count, row.runs);
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(row.runs));
        for (const auto &run : seen) {
            EXPECT_EQ(run, std::vector<int>(static_cast<std::size_t>(row.count), 1));
        }
    }
}

} // namespace
