/*
 * Answers an ad request with a picture on disk and its creative, or with no fill or a failure
 * message. Fetch picks the source by whether a server is set. FromServer and FromHouse each obtain
 * one VAST text and hand the parsed result to Finish, which fetches, checks and, for a served ad,
 * stores the picture. Beacon works apart from that path and shares only the options and HTTP
 * client. The house rotation is guarded by a mutex, while the download and beacon counters are
 * atomic.
 */
#include "host/sdk/VastAdSource.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/sdk/Vast.h"

namespace rb::ads {
namespace fs = std::filesystem;

namespace {

// "%"-escapes a query value.
std::string Escape(std::string_view text) {
    // The loop variable must be unsigned: isalnum is undefined for negative values other than EOF,
    // and c >> 4 has to stay within 0 to 15 to index kHex. A space (0x20) becomes "%20", and each
    // byte of a multi-byte UTF-8 character is escaped on its own.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The cast truncates, so 2.5 gives 2500 ms and anything below 0.001 gives 0.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000.0));
}

bool IsHttp(std::string_view url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Reads at most `max` bytes; false when missing or larger.
bool ReadFile(const fs::path& path, std::size_t max, std::string& out, std::string& error) {
    std::error_code ec;
    // The error_code overload does not throw; whatever error it sets is reported as a missing
    // file.
    const auto size = fs::file_size(path, ec);
    if (ec) {
        error = "the file " + path.string() + " is missing";
        return false;
    }
    // The size is compared before anything is read, so an oversized file costs no memory. A file
    // of exactly max bytes passes.
    if (size > max) {
        error = "the file " + path.string() + " is larger than " + std::to_string(max) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

} // namespace

std::string PictureTypeOf(std::string_view b) {
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
    // Plain char may be signed, in which case the byte 0xFF would read as -1 and never equal 0xFF
    // without the cast.
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF)
        return "image/jpeg";
    return {};
}

VastAdSource::VastAdSource(Options options) : options_(std::move(options)) {}

AdAnswer VastAdSource::Fetch(AdFormat format, const std::string& unit) {
    return options_.server.empty() ? FromHouse(format, unit) : FromServer(format, unit);
}

AdAnswer VastAdSource::FromServer(AdFormat format, const std::string& unit) {
    HttpRequest request;
    // A server address that already holds a query is extended with "&", otherwise "?" opens one.
    // Only the unit is escaped; the format name goes in as it is.
    request.url = options_.server + (options_.server.find('?') == std::string::npos ? "?" : "&") +
                  "unit=" + Escape(unit) + "&format=" + std::string(FormatName(format));
    request.timeout = Millis(options_.timeoutSeconds);
    request.maxBodyBytes = options_.maxDocumentBytes;
    const HttpResponse r = HttpClient::Send(request);
    // Transport errors come first, then 204, which would otherwise fall into the "not 200" failure
    // below.
    if (!r.error.empty()) return AdAnswer::Failure("ad server " + options_.server + ": " + r.error);
    if (r.status == 204) return AdAnswer::NoFill();
    if (r.status != 200) return AdAnswer::Failure("the ad server answered HTTP " + std::to_string(r.status));
    VastResult vast = ParseVast(r.body);
    return Finish(std::move(vast), false);
}

AdAnswer VastAdSource::FromHouse(AdFormat format, const std::string& unit) {
    const fs::path dir = options_.houseDir;
    std::string text, error;
    if (!ReadFile(dir / "index.json", options_.maxDocumentBytes, text, error))
        return AdAnswer::Failure("house ads: " + error);
    std::string file;
    try {
        // A parse error, or a chosen entry that is not a string, throws and becomes a Failure in
        // the handler below. `list` points into `index`, so it may be used only inside this block.
        const nlohmann::json index = nlohmann::json::parse(text);
        const nlohmann::json* list = nullptr;
        for (const std::string& key : {unit, std::string(FormatName(format))})
            if (auto it = index.find(key); it != index.end() && it->is_array() && !it->empty()) {
                list = &*it;
                break;
            }
        // Empty arrays were skipped above, so a non-null list has at least one entry and the
        // modulo below never divides by zero.
        if (!list) return AdAnswer::NoFill();
        // The lock covers both the map insertion and the increment. The turn is kept per unit even
        // when the list came from the format name, so two units sharing a list each start at its
        // first entry. With three files a unit gets 0, 1, 2, 0. The turn advances before the entry
        // is converted, so an entry that fails is passed over next time.
        std::lock_guard lock(mutex_);
        std::size_t& turn = turn_[unit];
        file = (*list)[turn++ % list->size()].get<std::string>();
    } catch (const std::exception& e) {
        return AdAnswer::Failure("house ads: " + (dir / "index.json").string() + ": " + e.what());
    }
    if (!ReadFile(dir / file, options_.maxDocumentBytes, text, error))
        return AdAnswer::Failure("house ads: " + error);
    return Finish(ParseVast(text), true);
}

// Consumes the parse result: the creative is moved into the answer once its imagePath is set. For
// both sources the bytes are loaded under maxMediaBytes before their type is judged.
AdAnswer VastAdSource::Finish(VastResult&& vast, bool house) {
    if (vast.kind == VastResult::Kind::NoAd) return AdAnswer::NoFill();
    if (vast.kind == VastResult::Kind::Error) return AdAnswer::Failure(vast.error);
    VastAd& ad = vast.ad;
    std::string bytes, error;
    fs::path picture;
    if (house) {
        // A house ad's pictures lie beside it; no address may leave that folder.
        const fs::path relative = fs::path(ad.mediaUrl).lexically_normal();
        // Normalizing first folds inner steps, so "a/../../x.png" becomes "../x.png" and its
        // leading ".." is caught here, while "a/../x.png" becomes "x.png" and passes.
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
            return AdAnswer::Failure("house ad picture '" + ad.mediaUrl +
                                     "' is not inside the house ads' folder");
        picture = fs::path(options_.houseDir) / relative;
        if (!ReadFile(picture, options_.maxMediaBytes, bytes, error))
            return AdAnswer::Failure("house ads: " + error);
    } else {
        if (!IsHttp(ad.mediaUrl))
            return AdAnswer::Failure("the media file address '" + ad.mediaUrl + "' is not http or https");
        HttpRequest request;
        request.url = ad.mediaUrl;
        request.timeout = Millis(options_.timeoutSeconds);
        request.maxBodyBytes = options_.maxMediaBytes;
        const HttpResponse r = HttpClient::Send(request);
        if (!r.error.empty()) return AdAnswer::Failure("media file: " + r.error);
        if (r.status != 200)
            return AdAnswer::Failure("media file " + ad.mediaUrl + " answered HTTP " +
                                     std::to_string(r.status));
        bytes = r.body;
    }
    // The type comes from the bytes, not from the file name or HTTP headers, and must equal the
    // declared type exactly. Empty content yields no type and fails.
    const std::string type = PictureTypeOf(bytes);
    if (type.empty())
        return AdAnswer::Failure("the media file " + ad.mediaUrl + " is not a PNG or JPEG picture");
    if (type != ad.mediaType)
        return AdAnswer::Failure("the media file " + ad.mediaUrl + " is a " + type + ", not the " +
                                 ad.mediaType + " the VAST answer names");
    if (!house) {
        // A failure to create the folder is not reported here; the file then cannot be opened, and
        // the stream test below returns the Failure.
        std::error_code ec;
        fs::create_directories(options_.cacheDir, ec);
        // Names cycle through 32 numbers, which bounds the cache: download 33 uses "ad-0" again.
        // An imagePath handed out earlier can therefore be overwritten by a later ad of the same
        // type.
        picture = fs::path(options_.cacheDir) /
                  ("ad-" + std::to_string(downloads_++ % 32) + (type == "image/png" ? ".png" : ".jpg"));
        std::ofstream out(picture, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return AdAnswer::Failure("cannot keep the ad picture in " + picture.string());
    }
    ad.creative.imagePath = picture.string();
    return AdAnswer::Fill(std::move(ad.creative));
}

void VastAdSource::Beacon(const std::string& url) {
    // House ads report nowhere; a served ad's addresses must be http(s).
    if (!IsHttp(url)) return;
    HttpRequest request;
    request.url = url;
    request.timeout = Millis(options_.timeoutSeconds);
    request.maxBodyBytes = 64u << 10;
    const HttpResponse r = HttpClient::Send(request);
    // Counts requests that got an answer, whatever its HTTP status; a failed one is dropped
    // without a retry.
    if (r.error.empty()) ++beaconsSent_;
}

} // namespace rb::ads
