/*
 * A mutex guards the posted jobs; RunQueued swaps them into a second list, runs them there and
 * empties it.
 */
#include "platform/core/MainThread.h"

namespace rb {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue, g_running;
} // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void MainThread::RunQueued() {
    {
        std::lock_guard lock(g_mutex);
        if (g_queue.empty()) return;
        g_running.swap(g_queue);
    }
    // Run without the lock: a job may call Post, which locks the non-recursive g_mutex.
    for (auto& w : g_running)
        w();
    g_running.clear();
}

std::size_t MainThread::QueuedCount() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

} // namespace rb
