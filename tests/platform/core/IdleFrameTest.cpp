// "An idle frame allocates nothing": once warmed up, frames of a scene whose scripts do no work
// of their own (and routines that only wait) make no heap allocation in the runtime.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Runtime.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacements of the global allocation functions, for this test binary.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every form the standard library may use is replaced, so that sanitizers see matching pairs.
namespace {
void* Counted(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
} // namespace
void* operator new(std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace rb::test {
namespace {

struct Idle : Component {
    int ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

TEST(IdleFrameTest, WarmedUpFramesAllocateNothing) {
    World w([](Scene& s) {
        for (int i = 0; i < 200; ++i) {
            auto* o = s.CreateObject("O" + std::to_string(i));
            o->AddComponent<Idle>();
            o->AddComponent<Probe>();
        }
    });
    auto waiter = [](int& n) -> Routine {
        for (;;) {
            co_await Wait(0.5f);
            ++n;
        }
    };
    int resumed = 0;
    auto* any = w.scene().FindPath("/O0")->GetComponent<Idle>();
    for (int i = 0; i < 100; ++i)
        any->StartRoutine(waiter(resumed));
    w.Frames(120); // warm up: starts, first resumes, list capacities
    long before = g_allocations.load();
    w.Frames(120);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(resumed, 100) << "the routines did resume while measured";
}

} // namespace
} // namespace rb::test

#include "app/App.h"

namespace rb::test {
namespace {

// The same through the whole application (UI dispatch, GUI pass, store commit) on the demo scene.
TEST(IdleFrameTest, WarmedUpDemoSceneFramesAllocateNothing) {
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    ASSERT_EQ(app.runtime().LoadNow(app.runtime().buildList().IndexOf("Demo")), "");
    for (int i = 0; i < 120; ++i)
        app.runtime().Frame(World::kDt);
    long before = g_allocations.load();
    for (int i = 0; i < 120; ++i)
        app.runtime().Frame(World::kDt);
    EXPECT_EQ(g_allocations.load() - before, 0);
}

// A level waiting at its start: physics steps, the moving obstacles and spinning coins of the
// open course, the countdown display in Water mode, the ride display's labels.
TEST(IdleFrameTest, WarmedUpLevelSceneFramesAllocateNothing) {
    for (const char* scene : {"MainMenu", "SkyLevel", "WaterLevel"}) {
        AppOptions options;
        options.memoryStore = true;
        // A frame that handles an SDK's answer is not idle, so every answer to the scene's start
        // (ads SDK and second network ready, banners loaded, remote switches, push registration)
        // must be in before the measured frames, however busy the machine. So the frames wait for
        // the SDKs' workers, as in the runner: the ad networks' at each frame's start, the service
        // platform's at its end. Each answer then reaches the main thread in the frame after the
        // one that asked, well inside the warm-up.
        options.adsSynchronous = true;
        options.settleServices = true;
        App app(options);
        ASSERT_EQ(app.runtime().LoadNow(app.runtime().buildList().IndexOf(scene)), "") << scene;
        for (int i = 0; i < 120; ++i)
            app.runtime().Frame(World::kDt);
        const long before = g_allocations.load();
        for (int i = 0; i < 120; ++i)
            app.runtime().Frame(World::kDt);
        EXPECT_EQ(g_allocations.load() - before, 0) << scene;
    }
}

} // namespace
} // namespace rb::test
