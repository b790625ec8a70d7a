/*
 * Runs HTTP transfers on one curl multi handle and reports each through a shared HttpRequest.
 * Request checks the URL and the network policy, then sets up an easy handle and adds it to the
 * multi. Poll drives the transfers, during which curl hands body data to OnBody, and passes ended
 * ones to Finish. The active list holds a reference to each request in flight, because curl keeps
 * only raw pointers to it.
 */
#include "engine/net/Http.h"

#include "engine/core/Log.h"
#include "engine/net/NetPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

namespace zv {

struct HttpClient::Active {
    std::vector<std::shared_ptr<HttpRequest>> requests;
};

namespace {

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

HttpClient::HttpClient() : active_(std::make_unique<Active>()) {
    // Constructed once, before the first multi handle is made, since curl wants its global setup
    // done first.
    static GlobalInit init;
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& r : active_->requests) {
        if (!r->easy_) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
        curl_easy_cleanup(static_cast<CURL*>(r->easy_));
        r->easy_ = nullptr;
        Release(*r);
    }
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, double timeoutSeconds) {
    return Request(url, timeoutSeconds, Options{});
}

// curl reads the header list without copying it, so it has to live until the transfer has ended.
// Clearing the pointer makes a second call harmless.
void HttpClient::Release(HttpRequest& r) {
    if (r.headers_) curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
    r.headers_ = nullptr;
}

std::shared_ptr<HttpRequest> HttpClient::Request(const std::string& url, double timeoutSeconds, const Options& options) {
    auto r = std::make_shared<HttpRequest>();
    r->keepBody_ = options.keepBody;
    r->url_ = url;
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    std::string host = web ? NetPolicy::HostOf(url) : "";
    // A request that fails before its transfer starts is still returned, already done, and never
    // enters the active list.
    if (host.empty()) {
        r->done_ = true;
        r->error_ = "not an http(s) URL";
        Log::Warning("network: not an http(s) URL, not requested: " + url);
        return r;
    }
    if (!NetPolicy::Allows(host, "an HTTP request")) {
        r->done_ = true;
        r->error_ = "refused by policy";
        return r;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        r->done_ = true;
        r->error_ = "no curl handle";
        return r;
    }
    // curl reads a timeout of 0 as no limit, and 0.0004 s would truncate to 0, hence the floor of
    // 1 ms.
    long ms = std::max(1L, long(timeoutSeconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    if (options.post) {
        // The size goes first: COPYPOSTFIELDS copies that many bytes during the call, so a body
        // with zero bytes inside is sent whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options.postBody.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, options.postBody.c_str());
        if (!options.contentType.empty()) {
            r->headers_ = curl_slist_append(nullptr, ("Content-Type: " + options.contentType).c_str());
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(r->headers_));
        }
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    // Connecting gets no more than the whole limit: with 5 s in all and a connect timeout of 10 s,
    // connectMs is 5000.
    long connectMs = options.connectTimeout > 0 ? std::min(ms, std::max(1L, long(options.connectTimeout * 1000.0))) : ms;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only the host of the given URL went through the policy, and a followed redirect could lead
    // to another one.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A proxy from the environment would carry the request somewhere the policy never saw.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    r->easy_ = e;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    active_->requests.push_back(r);
    running_ = int(active_->requests.size());
    return r;
}

size_t HttpClient::OnBody(char* data, size_t size, size_t n, void* user) {
    auto* r = static_cast<HttpRequest*>(user);
    r->bytes_ += (long long)(size * n);
    if (r->keepBody_ > 0) {
        // Past the limit the transfer stops here rather than filling memory.
        if (r->body_.size() + size * n > r->keepBody_) {
            // Taking fewer bytes than offered makes curl fail the transfer; tooLarge_ lets Finish
            // name the reason. With a limit of 100 and 90 kept, a block of 20 is dropped whole:
            // body_ stays at 90 while bytes_ reads 110.
            r->tooLarge_ = true;
            return 0;
        }
        r->body_.append(data, size * n);
    }
    return size * n;
}

void HttpClient::Poll(double waitSeconds) {
    if (active_->requests.empty()) return;
    CURLM* m = static_cast<CURLM*>(multi_);
    int still = 0;
    curl_multi_perform(m, &still);
    if (waitSeconds > 0 && still > 0) {
        int numfds = 0;
        curl_multi_poll(m, nullptr, 0, int(waitSeconds * 1000.0), &numfds);
        curl_multi_perform(m, &still);
    }
    int left = 0;
    // Finish frees the easy handle and msg does not outlive it, so both values are taken from msg
    // before the call.
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, int(msg->data.result));
    running_ = int(active_->requests.size());
}

void HttpClient::Finish(void* easyPtr, int result) {
    CURL* e = static_cast<CURL*>(easyPtr);
    HttpRequest* raw = nullptr;
    curl_easy_getinfo(e, CURLINFO_PRIVATE, &raw);
    auto it = std::find_if(active_->requests.begin(), active_->requests.end(),
                           [&](auto& r) { return r.get() == raw; });
    if (raw) {
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &raw->status_);
        raw->done_ = true;
        raw->easy_ = nullptr;
        if (result != CURLE_OK) {
            raw->timedOut_ = result == CURLE_OPERATION_TIMEDOUT;
            raw->error_ = raw->timedOut_ ? "timed out" : raw->tooLarge_ ? "the answer is longer than its limit"
                                                                        : curl_easy_strerror(CURLcode(result));
        }
        Release(*raw);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), e);
    curl_easy_cleanup(e);
    // This may drop the last reference to the request, so raw must not be used afterwards.
    if (it != active_->requests.end()) active_->requests.erase(it);
}

// curl reports no completion for a removed handle, so Finish never runs for a cancelled request
// and its bookkeeping is done here.
void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& r) {
    if (!r || r->done_) return;
    auto it = std::find(active_->requests.begin(), active_->requests.end(), r);
    if (r->easy_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(r->easy_));
        curl_easy_cleanup(static_cast<CURL*>(r->easy_));
        r->easy_ = nullptr;
    }
    Release(*r);
    r->done_ = true;
    r->error_ = "cancelled";
    if (it != active_->requests.end()) active_->requests.erase(it);
    running_ = int(active_->requests.size());
}

} // namespace zv
