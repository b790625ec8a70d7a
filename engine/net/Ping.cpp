/*
 * Measures one round trip to a numeric address without blocking. The constructor parses the
 * address, asks the network policy, and starts an ICMP echo or, failing that, a TCP connect. Poll
 * then looks for the answer, and Finish records the elapsed time. Once done_ or failed_ is set the
 * socket is closed and further polls do nothing.
 */
#include "engine/net/Ping.h"

#include "engine/core/Log.h"
#include "engine/net/NetPolicy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {

namespace {

// Sums the data as big-endian 16-bit words, folds the carries back in and inverts the result:
// words 0x0800 and 0x0001 add up to 0x0801, giving 0xF7FE.
uint16_t Checksum(const uint8_t* data, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2) sum += uint32_t(data[i] << 8 | data[i + 1]);
    // An odd last byte counts as the high half of a word whose low half is zero.
    if (n & 1) sum += uint32_t(data[n - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

bool Address(const std::string& hostIn, int port, sockaddr_storage& out, socklen_t& len, bool& v6) {
    // inet_pton takes numeric text only, so this one name is translated by hand.
    std::string host = hostIn == "localhost" ? "127.0.0.1" : hostIn;
    std::memset(&out, 0, sizeof out);
    auto* a4 = reinterpret_cast<sockaddr_in*>(&out);
    if (inet_pton(AF_INET, host.c_str(), &a4->sin_addr) == 1) {
        a4->sin_family = AF_INET;
        a4->sin_port = htons(uint16_t(port));
        len = sizeof(sockaddr_in);
        v6 = false;
        return true;
    }
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&out);
    if (inet_pton(AF_INET6, host.c_str(), &a6->sin6_addr) == 1) {
        a6->sin6_family = AF_INET6;
        a6->sin6_port = htons(uint16_t(port));
        len = sizeof(sockaddr_in6);
        v6 = true;
        return true;
    }
    return false;
}

} // namespace

// Only the IPv4 kind is tried, so the answer says nothing about IPv6.
bool Ping::IcmpAvailable() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return false;
    close(fd);
    return true;
}

Ping::Ping(const std::string& host, int tcpPort) : host_(host) {
    sent_ = std::chrono::steady_clock::now();
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (!Address(host, tcpPort, addr, len, v6_)) {
        Log::Warning("ping: not a numeric address: " + host);
        failed_ = true;
        return;
    }
    // This must come before the first socket call, so that a refused host gets no packet.
    if (!NetPolicy::Allows(host, "a ping")) {
        failed_ = true;
        return;
    }
    // ICMP echo first.
    fd_ = socket(v6_ ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, v6_ ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP));
    if (fd_ >= 0) {
        uint8_t packet[16] = {};
        packet[0] = v6_ ? 128 : 8; // echo request
        packet[6] = 0;
        packet[7] = 1; // sequence 1; the kernel sets the identifier
        std::memcpy(packet + 8, "zavuzpng", 8);
        // The sum has to be taken while its own field, bytes 2 and 3, is still zero.
        uint16_t sum = Checksum(packet, sizeof packet);
        packet[2] = uint8_t(sum >> 8);
        packet[3] = uint8_t(sum & 0xFF);
        if (sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&addr), len) == ssize_t(sizeof packet)) {
            method_ = PingMethod::Icmp;
            return;
        }
        Close();
    }
    // Fallback: the time a TCP handshake takes.
    fd_ = socket(v6_ ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        failed_ = true;
        return;
    }
    method_ = PingMethod::TcpConnect;
    // A connect may settle at once, accepted or refused; EINPROGRESS is the usual case and is left
    // to Poll.
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0) Finish();
    else if (errno == ECONNREFUSED) Finish();
    else if (errno != EINPROGRESS) {
        failed_ = true;
        Close();
    }
}

Ping::~Ping() { Close(); }

void Ping::Close() {
    if (fd_ >= 0) close(fd_);
    // Resetting the descriptor lets the destructor call this again without closing a number the
    // system has since reused.
    fd_ = -1;
}

void Ping::Finish() {
    done_ = true;
    // The clock stops when Poll notices the answer, so time between polls is included; 12.9 ms
    // reads as 12.
    time_ = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent_).count());
    Close();
}

void Ping::Poll() {
    if (done_ || failed_ || fd_ < 0) return;
    if (method_ == PingMethod::Icmp) {
        uint8_t buf[256];
        // Drains the queued messages, skipping any that are not an echo reply, until the queue is
        // empty.
        for (;;) {
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    failed_ = true;
                    Close();
                }
                return;
            }
            // Datagram ping sockets hand back the ICMP message without the IP header.
            if (n >= 8 && buf[0] == (v6_ ? 129 : 0)) {
                Finish();
                return;
            }
        }
    }
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return;
    // Writable only means that the connect attempt has ended; SO_ERROR tells how.
    int err = 0;
    socklen_t l = sizeof err;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &l);
    if (err == 0 || err == ECONNREFUSED) Finish();
    else {
        failed_ = true;
        Close();
    }
}

} // namespace zv
