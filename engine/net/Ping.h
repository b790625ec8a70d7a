#pragma once
// One ping with its round-trip time. It sends an ICMP echo through an unprivileged datagram socket
// where the system allows that (Linux: net.ipv4.ping_group_range), otherwise it times a TCP
// connect to the host's ping port. It is done only when the host answered: an echo reply, or a
// connection accepted or refused (a refusal is the host itself answering). Nothing blocks:
// Poll checks the socket; the caller decides how long to wait. Numeric addresses only.
#include <chrono>
#include <string>

namespace zv {

enum class PingMethod { None, Icmp, TcpConnect };

class Ping {
public:
    // Starts at once. The network policy may refuse the host (the ping then never completes).
    Ping(const std::string& host, int tcpPort = 80);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    void Poll();
    bool IsDone() const { return done_; }
    // Whole milliseconds of the round trip; -1 until done.
    int Time() const { return time_; }
    bool Failed() const { return failed_; }
    PingMethod Method() const { return method_; }
    const std::string& Host() const { return host_; }

    // Whether this machine lets an unprivileged process open an ICMP datagram socket.
    static bool IcmpAvailable();

private:
    std::string host_;
    int fd_ = -1;
    PingMethod method_ = PingMethod::None;
    bool done_ = false;
    bool failed_ = false;
    int time_ = -1;
    bool v6_ = false;
    std::chrono::steady_clock::time_point sent_;
    void Finish();
    void Close();
};

} // namespace zv
