#pragma once
// HTTP(S) GET through libcurl's multi interface. Nothing blocks: requests advance when Poll runs,
// once a frame on the main thread. Every request has a total time limit, TLS peers and host names
// are verified, redirects are not followed, no proxy is used, and only http and https are spoken.
// The body is not kept, only counted.
#include <cstddef>
#include <memory>
#include <string>

namespace zv {

class HttpRequest {
public:
    bool IsDone() const { return done_; }
    // Body bytes received so far (a timed-out or refused request keeps what came before).
    long long BytesReceived() const { return bytes_; }
    long Status() const { return status_; }
    // Empty when the transfer completed; a curl message, "timed out" or "refused by policy" else.
    const std::string& Error() const { return error_; }
    bool TimedOut() const { return timedOut_; }
    const std::string& Url() const { return url_; }

private:
    friend class HttpClient;
    std::string url_;
    bool done_ = false;
    bool timedOut_ = false;
    long long bytes_ = 0;
    long status_ = 0;
    std::string error_;
    void* easy_ = nullptr;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET. A URL the network policy refuses, or that is not http(s), is done at once with
    // 0 bytes and an error. timeoutSeconds is the whole transfer's limit (at least 1 ms).
    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds);
    // Advances every transfer; marks finished ones done. waitSeconds > 0 lets it wait that long
    // for network activity while something is in flight (headless runs, so network time and
    // virtual time keep pace).
    void Poll(double waitSeconds = 0);
    int InFlight() const { return running_; }
    // Drops a request before it finishes (it reads done with an error).
    void Cancel(const std::shared_ptr<HttpRequest>& request);

    // The one client of the game.
    static HttpClient& Shared();

private:
    void* multi_ = nullptr;
    int running_ = 0;
    struct Active;
    std::unique_ptr<Active> active_;
    void Finish(void* easy, int result);
    static size_t OnBody(char* data, size_t size, size_t n, void* user);
};

} // namespace zv
