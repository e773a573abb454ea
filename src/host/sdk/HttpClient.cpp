/*
 * Turns one HttpRequest into one HttpResponse through a blocking libcurl transfer, with any
 * failure described in the error field. Get and PostJson fill in a request and pass it to Send,
 * which checks the address, takes the function table from LoadCurl, sets up a fresh handle and
 * lets Write collect the body. The table and its load error are what calls share; both are written
 * once, inside call_once, and only read afterwards.
 */
#include "host/sdk/HttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <memory>
#include <mutex>

namespace rb {
namespace {

// libcurl (and the TLS, name lookup and directory libraries it brings) is loaded on the first
// request, not at start: resolving them costs every process milliseconds, and most runs (autoplay,
// the tests' headless commands) never open an address. Loaded once, never unloaded.
struct Curl {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    CURLcode (*setopt)(CURL*, CURLoption, ...);
    CURLcode (*perform)(CURL*);
    CURLcode (*getinfo)(CURL*, CURLINFO, ...);
    const char* (*strerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

// Looks up one symbol and stores it as f's own pointer type, so the declared type in Curl has to
// match the library's function: nothing checks it here.
template <typename F>
bool Bind(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

// The library, initialised (curl_global_init is not thread-safe before libcurl 7.84, so it runs
// once, before the first handle); null with `why` set when it cannot be loaded.
const Curl* LoadCurl(std::string& why) {
    // The outcome of the first call is kept for the whole process: after a failed load, later
    // calls return the same error without trying again.
    static Curl curl{};
    static std::string error;
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here, where the error can be reported, rather
        // than in the middle of a request.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            error = std::string("cannot load libcurl: ") + dlerror();
            return;
        }
        // The && chain stops at the first missing name, and globalInit runs only when the whole
        // table is filled.
        const bool bound = Bind(library, "curl_global_init", curl.globalInit) &&
                           Bind(library, "curl_easy_init", curl.easyInit) &&
                           Bind(library, "curl_easy_cleanup", curl.easyCleanup) &&
                           Bind(library, "curl_easy_setopt", curl.setopt) &&
                           Bind(library, "curl_easy_perform", curl.perform) &&
                           Bind(library, "curl_easy_getinfo", curl.getinfo) &&
                           Bind(library, "curl_easy_strerror", curl.strerror) &&
                           Bind(library, "curl_slist_append", curl.slistAppend) &&
                           Bind(library, "curl_slist_free_all", curl.slistFreeAll);
        if (!bound) {
            error = "libcurl lacks a function this client calls";
            return;
        }
        curl.globalInit(CURL_GLOBAL_DEFAULT);
    });
    why = error;
    return error.empty() ? &curl : nullptr;
}

// What Write needs to know about one transfer; it lives on Send's stack and points into that
// call's response.
struct Sink {
    std::string* body;
    std::size_t limit;
    bool overflow = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a block of 2 still fits, while a block of 3 makes 11
    // and is refused whole.
    if (sink->body->size() + n > sink->limit) {
        sink->overflow = true;
        return 0; // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, n);
    return n;
}

} // namespace

std::string HttpResponse::Describe() const {
    // The error wins over the status, since an answer can arrive with status 200 and still be
    // refused for its size.
    if (!error.empty()) return error;
    return "HTTP " + std::to_string(status);
}

bool HttpClient::IsFetchableUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme) return false;
    const std::size_t host = url.find("://") + 3;
    if (host >= url.size() || url[host] == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

HttpResponse HttpClient::Send(const HttpRequest& request) {
    HttpResponse response;
    if (!IsFetchableUrl(request.url)) {
        response.error = "not an http(s) address: " + request.url;
        return response;
    }
    const Curl* api = LoadCurl(response.error);
    if (!api) return response;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easyInit(), api->easyCleanup);
    if (!curl) {
        response.error = "could not start an HTTP request";
        return response;
    }
    CURL* h = curl.get();
    // Write appends straight into response.body, so sink and response must both stay alive until
    // perform returns.
    Sink sink{&response.body, request.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {};
    api->setopt(h, CURLOPT_URL, request.url.c_str());
    api->setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    api->setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    api->setopt(h, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for name lookups
    // The first limit covers the whole transfer, connecting included. The casts matter: setopt is
    // variadic and reads a long for these options.
    api->setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    api->setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    api->setopt(h, CURLOPT_WRITEFUNCTION, &Write);
    api->setopt(h, CURLOPT_WRITEDATA, &sink);
    api->setopt(h, CURLOPT_ERRORBUFFER, errorText);
    api->setopt(h, CURLOPT_USERAGENT, "Ridgeback");

    // curl_slist_append returns the list's head, so the list is released into each call and owned
    // again from its result.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, api->slistFreeAll);
    for (const auto& [name, value] : request.headers)
        headers.reset(api->slistAppend(headers.release(), (name + ": " + value).c_str()));
    // Any method other than "POST" goes out as curl's default GET, without the body.
    if (request.method == "POST") {
        api->setopt(h, CURLOPT_POST, 1L);
        // curl keeps this pointer rather than copying the body, which works because request
        // outlives the blocking perform. The explicit size lets the body hold zero bytes.
        api->setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        api->setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (headers) api->setopt(h, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = api->perform(h);
    api->getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // The string belongs to the handle, so it is copied before the handle is freed; it stays null
    // when the answer has no Content-Type.
    char* type = nullptr;
    if (api->getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
    // Tested first because an overflow also makes code a write error, whose general text would
    // hide the real reason.
    if (sink.overflow) {
        response.error = "answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.error = "timed out after " + std::to_string(request.timeout.count()) + " ms";
    } else if (code != CURLE_OK) {
        // errorText stays empty when curl has no detail to add; the general text for the code is
        // used then.
        response.error = errorText[0] ? errorText : api->strerror(code);
    }
    // A partial body is not passed on. An HTTP 500 sets no error, so its body is kept for the
    // caller.
    if (!response.error.empty()) response.body.clear();
    return response;
}

HttpResponse HttpClient::Get(const std::string& url, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    return Send(request);
}

HttpResponse HttpClient::PostJson(const std::string& url, std::string body,
                                  std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.body = std::move(body);
    request.headers = {{"Content-Type", "application/json"}};
    request.timeout = timeout;
    return Send(request);
}

} // namespace rb
