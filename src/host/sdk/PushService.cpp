/*
 * Keeps one device token and calls the subscribed handlers from jobs posted to the worker. The
 * first token subscription triggers a delivery; later ones do not. The mutex guards the token and
 * both handler lists, and is released before handlers run. Posted jobs hold a bare pointer to the
 * service, so it must outlive them.
 */
#include "host/sdk/PushService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace rb {
namespace {

constexpr std::string_view kSender = "PushMessaging";

std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token(40, '0');
    // Masking with 15 keeps four random bits, one hex digit: 0x2b gives 11, which is 'b'. Forty
    // digits make 160 bits.
    for (char& c : token)
        c = kHex[device() & 15u];
    return token;
}

// The token file is created with owner-only permissions before anything is written to it.
void Keep(const std::filesystem::path& file, const std::string& token) {
    std::error_code ec;
    // The error code is ignored because a missing directory shows up as a failed open just below.
    std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return; // a token for this run only
    const ssize_t n = ::write(fd, token.data(), token.size());
    (void)n;
    ::close(fd);
}

} // namespace

PushService::PushService(SdkWorker& worker, std::filesystem::path tokenFile)
    : worker_(worker), tokenFile_(std::move(tokenFile)) {}

std::string PushService::Token() {
    // Held through reading and writing the file, so two threads asking at once get the same token.
    std::lock_guard lock(mutex_);
    if (!token_.empty()) return token_;
    if (!tokenFile_.empty()) {
        std::ifstream in(tokenFile_);
        std::getline(in, token_);
        // Only the length is checked; a missing file or a line of another length leads to a new
        // token that replaces it.
        if (token_.size() != 40) token_.clear();
    }
    if (token_.empty()) {
        token_ = NewToken();
        if (!tokenFile_.empty()) Keep(tokenFile_, token_);
    }
    return token_;
}

void PushService::SubscribeTokenReceived(services::TokenHandler handler) {
    bool first = false;
    {
        // The scope ends before Token is called, because Token locks this same non-recursive
        // mutex.
        std::lock_guard lock(mutex_);
        first = tokenHandlers_.empty();
        tokenHandlers_.push_back(std::move(handler));
    }
    // Registration: the service answers the first subscriber with the device's token.
    if (first) DeliverToken(Token());
}

void PushService::SubscribeMessageReceived(services::MessageHandler handler) {
    std::lock_guard lock(mutex_);
    messageHandlers_.push_back(std::move(handler));
}

void PushService::DeliverToken(std::string token) {
    worker_.Post([this, token = std::move(token)] {
        std::vector<services::TokenHandler> handlers;
        {
            std::lock_guard lock(mutex_);
            // Calling a copy lets a handler subscribe or ask for the token without deadlock. It is
            // taken when the job runs, so handlers added since the post are included.
            handlers = tokenHandlers_;
        }
        const services::TokenReceivedEventArgs args{token};
        for (auto& h : handlers)
            h(kSender, args);
    });
}

void PushService::DeliverMessage(std::string sender) {
    worker_.Post([this, sender = std::move(sender)] {
        std::vector<services::MessageHandler> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers = messageHandlers_;
        }
        const services::MessageReceivedEventArgs args{{sender, {}}};
        for (auto& h : handlers)
            h(kSender, args);
    });
}

std::size_t PushService::subscriptions() const {
    std::lock_guard lock(mutex_);
    return tokenHandlers_.size() + messageHandlers_.size();
}

} // namespace rb
