/*
 * Checks how the default data directory is chosen from the environment and where the preference
 * file sits inside it. Each case sets both variables through a scope guard, so no case leaks into
 * the next.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace rb {
namespace {

// Sets or unsets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, which differs from setting it to "". The old value is
    // copied because setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the guard; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgThenHome) {
    struct Case {
        const char* why;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME wins", "/x/data", "/home/u", "/x/data/ridgeback"},
        {"no XDG_DATA_HOME", nullptr, "/home/u", "/home/u/.local/share/ridgeback"},
        {"empty XDG_DATA_HOME is unset", "", "/home/u", "/home/u/.local/share/ridgeback"},
        {"relative XDG_DATA_HOME is ignored", "rel/data", "/home/u", "/home/u/.local/share/ridgeback"},
        {"nothing set", nullptr, nullptr, "ridgeback-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected);
    }
}

TEST(DataDirTest, PrefFileSitsInTheDataDir) {
    EXPECT_EQ(PrefFilePath("/d/ridgeback"), "/d/ridgeback/prefs.db");
}

} // namespace
} // namespace rb
