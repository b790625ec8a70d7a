/*
 * Starts a dbus-daemon child process and runs a small notification server against it on a worker
 * thread. The daemon prints its address into a pipe, and the fake service and ForgeTap connect
 * with that string, as can the code being tested. The worker answers calls and sends taps, while
 * the test thread reaches it through two vectors under one mutex. Create the bus before the
 * service and let it outlive the service. Check address and ready first, because a failed start
 * shows only there.
 */
#pragma once
// A session bus of the test's own (dbus-daemon with a config in a temp folder) and a stand-in
// desktop notification service on it, so posting is tested against the real protocol without
// touching the machine's own bus.
#include "tests/engine/store/TempDir.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zv::test {

class PrivateBus {
public:
    PrivateBus() {
        std::string conf = dir.File("bus.conf");
        // The temporary stream closes at the end of this statement, so the config is on disk
        // before the daemon is started.
        std::ofstream(conf) << "<busconfig><type>session</type><listen>unix:dir=" << dir.Path().string()
                            << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>\n";
        int fds[2];
        if (::pipe(fds) != 0) return;
        // These strings need names because argv keeps raw pointers into them. The child inherits
        // the pipe's write end under the same number, which is how it knows where to print.
        std::string confArg = "--config-file=" + conf, fdArg = "--print-address=" + std::to_string(fds[1]);
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), confArg.data(), const_cast<char*>("--nofork"),
                                   fdArg.data(), nullptr};
        if (posix_spawnp(&pid, "dbus-daemon", nullptr, nullptr, argv.data(), environ) != 0) pid = 0;
        ::close(fds[1]);
        // Reads one byte at a time up to the newline. The parent has closed its own write end, so
        // a daemon that dies early ends the loop instead of hanging it.
        char c;
        while (pid && ::read(fds[0], &c, 1) == 1 && c != '\n') address += c;
        ::close(fds[0]);
    }
    ~PrivateBus() {
        // A pid of 0 means nothing was started, and kill with 0 would signal the test's own
        // process group.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Waiting reaps the child and makes sure it is gone before the dir member removes its
            // folder.
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    TempDir dir;
    pid_t pid = 0;
    std::string address;
};

// Answers Notify with ids from 41 up and records what it was sent; can then report a tap.
class FakeNotificationService {
public:
    explicit FakeNotificationService(const std::string& address) {
        DBusError err;
        dbus_error_init(&err);
        // A private connection is not shared with other users of the address in this process, and
        // libdbus lets only private ones be closed explicitly.
        conn = dbus_connection_open_private(address.c_str(), &err);
        if (!conn || !dbus_bus_register(conn, &err)) return;
        // Without queueing, the name is either owned now or the service stays not ready and no
        // worker starts.
        if (dbus_bus_request_name(conn, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            return;
        ready = true;
        worker = std::thread([this] { Run(); });
    }
    ~FakeNotificationService() {
        stop = true;
        // The worker uses conn, so it has to finish before the connection is closed.
        if (worker.joinable()) worker.join();
        if (conn) {
            dbus_connection_close(conn);
            dbus_connection_unref(conn);
        }
    }
    // Emits ActionInvoked(id, "default") from the service, as a tap on the notification.
    void Tap(uint32_t id) {
        // Only queues the id. The worker sends the signal on its next round, which keeps sending
        // on one thread.
        std::lock_guard lock(mutex);
        taps.push_back(id);
    }

    struct Posted {
        std::string app, summary, body;
        std::vector<std::string> actions;
    };
    std::vector<Posted> Received() {
        std::lock_guard lock(mutex);
        return posted;
    }
    bool ready = false;

private:
    void Run() {
        uint32_t next = 41;
        while (!stop) {
            // Waits at most 20 ms for traffic, which bounds how late a stop or a queued tap is
            // noticed.
            dbus_connection_read_write(conn, 20);
            while (DBusMessage* m = dbus_connection_pop_message(conn)) {
                if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                    Posted p;
                    DBusMessageIter it;
                    dbus_message_iter_init(m, &it);
                    // The strings read through s belong to the message, so they are copied into p
                    // before the message is released.
                    const char* s = nullptr;
                    dbus_message_iter_get_basic(&it, &s);
                    p.app = s;
                    dbus_message_iter_next(&it); // replaces id
                    dbus_message_iter_next(&it);
                    dbus_message_iter_next(&it); // icon
                    dbus_message_iter_get_basic(&it, &s);
                    p.summary = s;
                    dbus_message_iter_next(&it);
                    dbus_message_iter_get_basic(&it, &s);
                    p.body = s;
                    dbus_message_iter_next(&it);
                    DBusMessageIter arr;
                    dbus_message_iter_recurse(&it, &arr);
                    // The type turns invalid at the end of the array, which ends the loop.
                    while (dbus_message_iter_get_arg_type(&arr) == DBUS_TYPE_STRING) {
                        dbus_message_iter_get_basic(&arr, &s);
                        p.actions.push_back(s);
                        dbus_message_iter_next(&arr);
                    }
                    {
                        // Recorded before the reply is sent, so a caller that has its reply can
                        // already see the entry in Received().
                        std::lock_guard lock(mutex);
                        posted.push_back(p);
                    }
                    DBusMessage* reply = dbus_message_new_method_return(m);
                    dbus_uint32_t id = next++;
                    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                    dbus_connection_send(conn, reply, nullptr);
                    dbus_message_unref(reply);
                }
                dbus_message_unref(m);
            }
            std::vector<uint32_t> due;
            {
                // Taking the whole list at once keeps the lock away from the sending below.
                std::lock_guard lock(mutex);
                due.swap(taps);
            }
            for (dbus_uint32_t id : due) {
                DBusMessage* sig = dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                                           "ActionInvoked");
                const char* action = "default";
                dbus_message_append_args(sig, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID);
                dbus_connection_send(conn, sig, nullptr);
                dbus_message_unref(sig);
            }
            dbus_connection_flush(conn);
        }
    }
    DBusConnection* conn = nullptr;
    std::thread worker;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<Posted> posted;
    std::vector<uint32_t> taps;
};

// Someone else on the bus sending a signal of the same name.
inline void ForgeTap(const std::string& address, uint32_t id) {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    if (!c) return;
    if (dbus_bus_register(c, &err)) {
        DBusMessage* sig =
            dbus_message_new_signal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        const char* action = "default";
        dbus_message_append_args(sig, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID);
        dbus_connection_send(c, sig, nullptr);
        dbus_message_unref(sig);
        // Sending only queues the message, so it must be flushed before the connection closes.
        dbus_connection_flush(c);
    }
    dbus_error_free(&err);
    dbus_connection_close(c);
    dbus_connection_unref(c);
}

} // namespace zv::test
