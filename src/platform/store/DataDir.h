#pragma once
// Where the game keeps its data between runs: the store, the analytics log, settings overrides.
#include <string>
#include <string_view>

namespace rb {

// The store's file name inside the data directory.
inline constexpr std::string_view kPrefFileName = "prefs.db";

// $XDG_DATA_HOME/ridgeback when XDG_DATA_HOME is set to an absolute path (relative values are
// ignored, as the XDG rules ask), else $HOME/.local/share/ridgeback, else "ridgeback-data" in the
// working directory when not even HOME is set. The directory is not created here.
std::string DefaultDataDir();

// dataDir joined with kPrefFileName.
std::string PrefFilePath(std::string_view dataDir);

} // namespace rb
