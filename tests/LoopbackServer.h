/*
 * The constructor opens the listening socket and starts a thread on Run, which handles one
 * connection at a time: accept, read until the request is complete, record it, answer, close. The
 * test thread reads the results meanwhile, so received_ is guarded by the mutex, and stop_ and
 * requests_ are atomic. The sockets in held_ belong to Run until the destructor has joined the
 * thread.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: it answers every request with a fixed status and body,
// or (silent) accepts connections and never says a word, for time limits. It keeps the requests it
// read (head and body). It runs on its own thread and stops when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zvtest {

class LoopbackServer {
public:
    explicit LoopbackServer(std::string body = "hello", bool silent = false, int status = 200)
        : body_(std::move(body)), silent_(silent), status_(status) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so servers running side by side do not
        // collide; getsockname reads the choice back.
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because Run polls the listening socket at once.
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        // The flag must be set before the join, or Run would never end, and the sockets are closed
        // after it because Run uses them until then.
        stop_ = true;
        thread_.join();
        for (int c : held_) close(c);
        close(fd_);
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Requests() const { return requests_; }
    // Every request read so far, head and body, oldest first.
    std::vector<std::string> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    std::string body_;
    bool silent_;
    int status_;
    std::mutex mutex_;
    std::vector<std::string> received_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;

    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit is what lets an idle loop come back and see stop_.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // Counted on accept, so Requests() can be ahead of Received(), and silent connections
            // are counted but never recorded.
            ++requests_;
            if (silent_) {
                // Kept open so that the client waits for an answer instead of seeing the
                // connection close.
                held_.push_back(c);
                continue;
            }
            char buf[4096];
            std::string req;
            // A request is complete when the blank line and the announced body are in: a head
            // ending at 50 with a length of 10 needs 50 + 4 + 10 = 64 bytes. A length found past
            // the head belongs to the body and counts as 0.
            auto complete = [&] {
                size_t head = req.find("\r\n\r\n");
                if (head == std::string::npos) return false;
                size_t cl = req.find("Content-Length: ");
                size_t want = cl == std::string::npos || cl > head ? 0 : std::stoul(req.substr(cl + 16));
                return req.size() >= head + 4 + want;
            };
            while (!complete()) {
                pollfd q{c, POLLIN, 0};
                // A client that goes quiet for a second ends the read; what came so far is still
                // recorded and answered.
                if (poll(&q, 1, 1000) <= 0) break;
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, size_t(n));
            }
            {
                std::lock_guard lock(mutex_);
                received_.push_back(req);
            }
            std::string reply = "HTTP/1.1 " + std::to_string(status_) + (status_ < 300 ? " OK" : " Nope") +
                                "\r\nContent-Length: " + std::to_string(body_.size()) +
                                "\r\nConnection: close\r\n\r\n" + body_;
            // MSG_NOSIGNAL makes writing to a client that has left return an error instead of
            // raising SIGPIPE, which by default ends the process.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
};

} // namespace zvtest
