#pragma once
// The main-thread executor: the one door through which work from other threads (ad networks,
// the service platform) reaches game state. Post may be called from any thread; the frame loop
// runs the queue at the start of each frame, on the main thread, in posting order.
#include <functional>
#include <mutex>
#include <vector>

namespace rb {

class MainThread {
public:
    static void Post(std::function<void()> work);
    // Frame loop side: runs what was posted before this call; work posted meanwhile waits for the
    // next frame.
    static void RunQueued();
    static std::size_t QueuedCount();
    static void Clear();
};

} // namespace rb
