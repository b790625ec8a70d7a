/*
 * Puts the game's HTTP client behind the RemoteConfigFetch interface. Get and Post fill in the
 * client's options, make a request through zv::Network::Http() and wrap it in an HttpExchange. The
 * caller polls Done and then reads the outcome; the wrapper keeps no copy of it, since each answer
 * comes straight from the request.
 */
#include "game/services/RemoteConfigFetch.h"

#include "engine/net/Network.h"

namespace {

class HttpExchange final : public RemoteConfigFetch {
public:
    explicit HttpExchange(std::shared_ptr<zv::HttpRequest> r) : request(std::move(r)) {}
    bool Done() const override { return request->IsDone(); }
    // Any status from 200 to 299 will do, so 204 passes and 304 does not.
    bool Ok() const override {
        return request->IsDone() && request->Error().empty() && !request->BodyTooLarge() && request->Status() >= 200 &&
               request->Status() < 300;
    }
    long Status() const override { return request->Status(); }
    const std::string& Body() const override { return request->Body(); }
    const std::string& Error() const override { return request->Error(); }

private:
    // Shared ownership keeps the request, and the strings Body and Error refer to, alive as long
    // as this exchange.
    std::shared_ptr<zv::HttpRequest> request;
};

} // namespace

std::unique_ptr<RemoteConfigFetch> RemoteConfigFetch::Get(const std::string& url, double connectTimeout,
                                                          double totalTimeout, size_t bodyLimit) {
    zv::HttpClient::Options o;
    o.connectTimeout = connectTimeout;
    o.keepBody = bodyLimit;
    return std::make_unique<HttpExchange>(zv::Network::Http().Request(url, totalTimeout, o));
}

std::unique_ptr<RemoteConfigFetch> RemoteConfigFetch::Post(const std::string& url, const std::string& body,
                                                           const std::string& contentType, double connectTimeout,
                                                           double totalTimeout, size_t bodyLimit) {
    zv::HttpClient::Options o;
    o.connectTimeout = connectTimeout;
    o.keepBody = bodyLimit;
    o.post = true;
    o.postBody = body;
    o.contentType = contentType;
    return std::make_unique<HttpExchange>(zv::Network::Http().Request(url, totalTimeout, o));
}
