#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Items made on a thread of its own and taken, in the order made, on the calling thread, so that the making (a
// database's reading) and the taking (a calculation) overlap. They travel in a few batches that go back and forth;
// an item is filled again where it was, so that its texts keep their buffers unless the taker kept a copy.
//
// fill(item) runs on the reading thread and returns false, the item left unused, when there are no more; take(item)
// runs on the calling thread. An exception of either ends both and is raised again on the calling thread once the
// reading thread has stopped (the items made before a failure of fill are taken first); nothing is left running.
template <class TItem, class TFill, class TTake> void ReadAhead(std::size_t batchSize, TFill&& fill, TTake&& take)
{
    constexpr std::size_t BatchCount = 4;
    batchSize = batchSize > 0 ? batchSize : 1;

    struct TBatch
    {
        std::vector<TItem> Items;
        std::size_t Count = 0;
        bool Last = false;
    };

    std::vector<TBatch> batches(BatchCount);
    for (TBatch& batch : batches) {
        batch.Items.resize(batchSize);
    }
    std::mutex lock;
    std::condition_variable changed;
    std::deque<TBatch*> empty;
    std::deque<TBatch*> full;
    for (TBatch& batch : batches) {
        empty.push_back(&batch);
    }
    bool stop = false;
    std::exception_ptr failure;

    // The last batch goes to the taker also when the making fails, with what was made before the failure.
    std::thread reader([&] {
        for (bool more = true; more;) {
            TBatch* batch = nullptr;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return stop || !empty.empty(); });
                if (stop) {
                    return;
                }
                batch = empty.front();
                empty.pop_front();
            }
            batch->Count = 0;
            std::exception_ptr failed;
            try {
                while (batch->Count < batchSize && (more = fill(batch->Items[batch->Count]))) {
                    ++batch->Count;
                }
            } catch (...) {
                failed = std::current_exception();
                more = false;
            }
            batch->Last = !more;
            {
                std::lock_guard guard(lock);
                full.push_back(batch);
                failure = failed;
            }
            changed.notify_all();
        }
    });

    const auto stopReader = [&] {
        {
            std::lock_guard guard(lock);
            stop = true;
        }
        changed.notify_all();
        reader.join();
    };
    try {
        for (bool last = false; !last;) {
            TBatch* batch = nullptr;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return !full.empty(); });
                batch = full.front();
                full.pop_front();
            }
            for (std::size_t i = 0; i < batch->Count; ++i) {
                take(batch->Items[i]);
            }
            last = batch->Last;
            {
                std::lock_guard guard(lock);
                empty.push_back(batch);
            }
            changed.notify_all();
        }
    } catch (...) {
        stopReader();
        throw;
    }
    stopReader();
    if (failure) {
        std::rethrow_exception(failure);
    }
}
