#pragma once
// The one HTTP client of the game's online pieces (ad networks, remote configuration, analytics
// upload), on libcurl, loaded on the first request. Calls block the calling thread, so they belong
// on a worker thread, never on the frame thread. Each call uses its own easy handle: any number of
// threads may call at once.
//
// Every call ends: a connection or an answer that takes longer than the timeout fails, and an
// answer body past maxBodyBytes is cut off and fails, so a stalled or flooding server cannot hang
// or exhaust a worker. Only http and https addresses are fetched; redirects are not followed.
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rb {

struct HttpResponse {
    // 0 when no answer came (see error); else the HTTP status.
    long status = 0;
    std::string body;
    std::string contentType;
    // Why the call failed before an answer came, or why the answer was refused; empty otherwise.
    std::string error;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
    // "HTTP 500", or the transport's error: the text a load-failed callback carries.
    std::string Describe() const;
};

struct HttpRequest {
    std::string url;
    std::string method = "GET"; // GET or POST
    std::string body;           // POST only
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds timeout{5000};
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
};

class HttpClient {
public:
    static HttpResponse Send(const HttpRequest& request);
    static HttpResponse Get(const std::string& url, std::chrono::milliseconds timeout);
    static HttpResponse PostJson(const std::string& url, std::string body, std::chrono::milliseconds timeout);
    // http:// or https:// followed by a host, no spaces or control characters.
    static bool IsFetchableUrl(const std::string& url);
};

} // namespace rb
