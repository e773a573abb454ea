#pragma once
// What a loader or parser answers: done, or what is wrong with the input. Its message names where
// (the file, the object path or entry, the field) the way each loader documents.
//
//   Status s = SceneLoader::LoadFile(path, scene);
//   if (!s) return Status::Fail("level scene: " + s.message());
//
// Marked [[nodiscard]]: an error cannot be dropped by accident.
#include <string>
#include <utility>

namespace rb {

class [[nodiscard]] Status {
public:
    // Done.
    Status() = default;
    // Failed, with what is wrong; an empty message still fails.
    static Status Fail(std::string message) {
        Status s;
        s.failed_ = true;
        s.message_ = message.empty() ? std::string("failed") : std::move(message);
        return s;
    }
    // From the lower layers' convention (the reflection codecs): "" done, else what is wrong.
    static Status FromError(std::string error) { return error.empty() ? Status() : Fail(std::move(error)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    // "" when done.
    const std::string& message() const { return message_; }

    // The same failure with `where` in front ("file.json: " + message); done stays done.
    Status Within(const std::string& where) const { return ok() ? Status() : Fail(where + message_); }

private:
    bool failed_ = false;
    std::string message_;
};

} // namespace rb
