// TQDB: visiting the items of a large file from several threads, each reading runs of the
// items in file order through its own window on the one shared descriptor.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "store/qdb.h"
#include "store/qdb_busy_scope.h"
#include "store/qdb_format.h"
#include "store/section_window.h"

namespace store {

namespace {

// How a run ended. A read that found the file cut short becomes the store's error on the
// calling thread, which alone may raise it.
struct RunResult {
    bool cutShort = false;
    std::exception_ptr thrown;
};

// The runs as [first, last) indexes into the order, of about equal bytes each.
std::vector<std::pair<std::size_t, std::size_t>> SplitByBytes(const std::vector<int64_t>& sizes,
                                                              int parts) {
    int64_t total = 0;
    for (int64_t size : sizes) total += size;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t first = 0;
    int64_t done = 0;
    for (int part = 1; part <= parts; ++part) {
        const int64_t until = total * part / parts;
        std::size_t last = first;
        while (last < sizes.size() && (done < until || part == parts)) done += sizes[last++];
        if (last > first) runs.emplace_back(first, last);
        first = last;
    }
    return runs;
}

}  // namespace

void TQDB::VisitItemHeadsInParallel(std::size_t maxBytes, int threads, const HeadVisitor& visit,
                                    const std::function<void()>& whileWaiting,
                                    const std::function<bool(int32_t position)>& wanted) {
    CheckFile();
    const FileOrder order = ItemsInFileOrder(wanted);
    const bool plain =
        !dataFile_ && std::none_of(order.begin(), order.end(), [this](const auto& item) {
            return (items_.Index(item.second).Flags & kFlagCompressed) != 0;
        });
    if (!plain || threads < 2 || order.size() < 2) {
        VisitInFileOrder(order, maxBytes, visit);
        return;
    }
    // The hooks that whileWaiting may run cannot come back into this database meanwhile.
    BusyScope busy(*this);
    std::vector<int64_t> lengths;
    lengths.reserve(order.size());
    for (const auto& [offset, position] : order) {
        lengths.push_back(HeadLength(items_.Index(position).Size, maxBytes));
    }
    // Several runs for each thread, taken in turn as threads come free: a thread slowed by
    // the rest of the machine then holds up the end of the visit by one run at most.
    constexpr int kRunsPerThread = 8;
    const auto runs = SplitByBytes(lengths, threads * kRunsPerThread);
    std::atomic<std::size_t> nextRun{0};
    const auto workerCount = std::min(static_cast<std::size_t>(threads), runs.size());

    std::vector<RunResult> results(workerCount);
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = workerCount;
    // Every thread reads the data section only through ReadAtShared and the index only
    // through const calls; nothing else of the component is touched until all have ended.
    const StoredSection& section = *storedData_;
    const TIndexList& items = items_;
    auto work = [&](std::size_t worker) {
        RunResult& result = results[worker];
        try {
            SectionWindow window;
            auto read = [&section](int64_t at, char* buffer, std::size_t n) {
                return section.ReadAtShared(at, buffer, n);
            };
            for (std::size_t r; !stop.load() && (r = nextRun.fetch_add(1)) < runs.size();) {
                for (std::size_t i = runs[r].first; i < runs[r].second && !stop.load(); ++i) {
                    const auto [offset, position] = order[i];
                    const std::optional<std::string_view> head =
                        window.Bytes(offset, lengths[i], section.Length(), read);
                    if (!head) {
                        result.cutShort = true;
                        break;
                    }
                    visit(position, *head, items.Index(position).Size);
                }
                if (result.cutShort) break;
            }
        } catch (const FileSystemError&) {
            result.cutShort = true;
        } catch (...) {
            result.thrown = std::current_exception();
        }
        if (result.cutShort || result.thrown) stop.store(true);
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        ended.notify_one();
    };

    std::exception_ptr waitingThrew;
    {
        std::vector<std::jthread> workers;
        workers.reserve(workerCount);
        try {
            for (std::size_t w = 0; w < workerCount; ++w) workers.emplace_back(work, w);
            constexpr auto kWaitingInterval = std::chrono::milliseconds(10);
            std::unique_lock<std::mutex> lock(mutex);
            while (!ended.wait_for(lock, kWaitingInterval, [&] { return running == 0; })) {
                if (!whileWaiting) continue;
                lock.unlock();
                whileWaiting();
                lock.lock();
            }
        } catch (...) {
            // A thread that could not start, or whileWaiting failed: the others stop at
            // their next item and are joined below before the error goes on.
            waitingThrew = std::current_exception();
            stop.store(true);
        }
    }  // every thread has ended here
    if (waitingThrew) std::rethrow_exception(waitingThrew);
    for (const RunResult& result : results) {
        if (result.thrown) std::rethrow_exception(result.thrown);
        if (result.cutShort) RaiseInvalidFile();
    }
}

}  // namespace store
