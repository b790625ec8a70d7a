#pragma once
// HTTP(S) GET and POST through libcurl's multi interface. Nothing blocks: requests advance when
// Poll runs, once a frame on the main thread. Every request has a total time limit, TLS peers and
// host names are verified, redirects are not followed, no proxy is used, and only http and https
// are spoken. The body is only counted unless a request asks to keep it, up to a limit: a longer
// answer ends the transfer as failed.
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
    // The answer's body, when the request kept it (HttpOptions::keepBody).
    const std::string& Body() const { return body_; }
    // The answer was longer than the request's body limit (the transfer was stopped).
    bool BodyTooLarge() const { return tooLarge_; }

private:
    friend class HttpClient;
    std::string url_;
    std::string body_;
    size_t keepBody_ = 0;
    bool tooLarge_ = false;
    void* headers_ = nullptr;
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
    struct Options {
        double connectTimeout = 0; // seconds to connect; 0: the whole limit
        size_t keepBody = 0;       // keep the body up to this many bytes; 0: count it only
        bool post = false;         // POST postBody (with contentType) instead of a GET
        std::string postBody;
        std::string contentType;
    };
    std::shared_ptr<HttpRequest> Request(const std::string& url, double timeoutSeconds, const Options& options);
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
    static void Release(HttpRequest& r);
    static size_t OnBody(char* data, size_t size, size_t n, void* user);
};

} // namespace zv
