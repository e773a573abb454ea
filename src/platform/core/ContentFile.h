#pragma once
// Content files as the game reads them: scenes, prefabs, courses, bike settings, build lists.
//
// Only regular files are read, and only up to kMaxContentFileBytes: a FIFO would block the open
// forever and a device such as /dev/zero would never end. A path named inside content (an
// include's "file", a course file) resolves inside the content folder only: absolute paths and
// ones that climb out with ".." or through a link are refused.
#include <cstddef>
#include <string>

#include "platform/core/JsonText.h"

namespace rb {

inline constexpr std::size_t kMaxContentFileBytes = 16u << 20;

// The whole file into `text`. "" or why not: "cannot open the file (No such file or directory)",
// "not a regular file", "larger than 16 MB, the most a content file may be".
std::string ReadContentFile(const std::string& path, std::string& text);

// ReadContentFile, then ParseJson: "" or why not ("malformed JSON at line 3, column 7: ...").
std::string ReadContentJson(const std::string& path, Json& out);

// `file` as written in content, joined to `contentDir` into `path`. "" or why it is refused
// ("\"/dev/zero\" is not inside the content folder").
std::string ContentPath(const std::string& contentDir, const std::string& file, std::string& path);

} // namespace rb
