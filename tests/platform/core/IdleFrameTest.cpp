// "An idle frame allocates nothing": once warmed up, frames of a scene whose scripts do no work
// of their own (and routines that only wait) make no heap allocation in the runtime.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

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
        // The menu's service answers (remote switches, push registration) reach it within the
        // warm-up, not at whatever frame a loaded machine's worker gets to them: a frame that
        // handles an answer is not idle.
        options.settleServices = true;
        App app(options);
        ASSERT_EQ(app.runtime().LoadNow(app.runtime().buildList().IndexOf(scene)), "") << scene;
        for (int i = 0; i < 120; ++i)
            app.runtime().Frame(World::kDt);
        // The SDKs' start-up answers come from their threads when they are ready (later on a busy
        // machine) and their one-off work allocates: measure windows of 120 frames until one is
        // past it. An allocation of every frame shows in every window.
        long allocated = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            const long before = g_allocations.load();
            for (int i = 0; i < 120; ++i)
                app.runtime().Frame(World::kDt);
            allocated = g_allocations.load() - before;
            if (allocated != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (allocated != 0 && std::chrono::steady_clock::now() < until);
        EXPECT_EQ(allocated, 0) << scene;
    }
}

} // namespace
} // namespace rb::test
