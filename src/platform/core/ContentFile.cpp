/*
 * Reads content files whole and checks paths named inside content. Failures come back as text,
 * with an empty string meaning success. ReadContentJson chains the file read into the parser,
 * while ContentPath only yields a path, which the caller then passes to a reader.
 */
#include "platform/core/ContentFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace rb {

std::string ReadContentFile(const std::string& path, std::string& text) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("cannot open the file (") + std::strerror(errno) + ")";
    struct stat st {};
    std::string error;
    // Type and size are checked on the open descriptor, so they describe the very file that is
    // read below, even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0)
        error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    else if (!S_ISREG(st.st_mode))
        error = "not a regular file";
    else if (static_cast<std::size_t>(st.st_size) > kMaxContentFileBytes)
        error = "larger than " + std::to_string(kMaxContentFileBytes >> 20) +
                " MB, the most a content file may be";
    std::string bytes;
    if (error.empty()) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        // A file that grows while it is read is cut at its size when opened.
        while (done < bytes.size()) {
            // One read may return fewer bytes than asked, so the loop continues from done.
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the call before any data arrived, so it is tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot read the file (") + std::strerror(errno) + ")";
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        // Drops the unread tail if the file shrank after its size was taken.
        bytes.resize(done);
    }
    close(fd);
    // On failure the caller's text stays untouched.
    if (error.empty()) text = std::move(bytes);
    return error;
}

std::string ReadContentJson(const std::string& path, Json& out) {
    std::string text;
    if (std::string e = ReadContentFile(path, text); !e.empty()) return e;
    return ParseJson(text, out);
}

std::string ContentPath(const std::string& contentDir, const std::string& file, std::string& path) {
    namespace fs = std::filesystem;
    const fs::path relative(file);
    std::error_code ec;
    // Resolves links and ".." in whatever part of the path exists, so the comparison below sees
    // real locations.
    const fs::path root = fs::weakly_canonical(fs::absolute(contentDir, ec), ec);
    const fs::path full = fs::weakly_canonical(root / relative, ec);
    // Inside means every part of the root is a leading part of the resolved path.
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // With root /a/data, "../data2/x" resolves to /a/data2/x and is refused, because whole parts
    // are compared and data2 differs from data. Reaching the end of full means the file names the
    // root itself or something above it.
    if (file.empty() || relative.is_absolute() || ec || r != root.end() || f == full.end())
        return JsonExcerpt(Json(file), 80) + " is not inside the content folder";
    path = (fs::path(contentDir) / relative).string();
    return {};
}

} // namespace rb
