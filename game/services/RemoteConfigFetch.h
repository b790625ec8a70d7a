#pragma once
// One HTTP exchange of the remote configuration or the analytics collector, over the game's HTTP
// client: connect and total time limits, no redirects, TLS peers and hosts verified, and the
// answer's body kept only up to a limit (a longer one fails the exchange).
#include <memory>
#include <string>

class RemoteConfigFetch {
public:
    virtual ~RemoteConfigFetch() = default;
    static std::unique_ptr<RemoteConfigFetch> Get(const std::string& url, double connectTimeout, double totalTimeout,
                                                  size_t bodyLimit);
    static std::unique_ptr<RemoteConfigFetch> Post(const std::string& url, const std::string& body,
                                                   const std::string& contentType, double connectTimeout,
                                                   double totalTimeout, size_t bodyLimit);
    virtual bool Done() const = 0;
    // Done, a 2xx answer, and the body within the limit.
    virtual bool Ok() const = 0;
    virtual long Status() const = 0;
    virtual const std::string& Body() const = 0;
    virtual const std::string& Error() const = 0;
};
