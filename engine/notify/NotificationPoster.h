#pragma once
// Where a due reminder goes. On the desktop: the notification service on the session bus
// (org.freedesktop.Notifications), called through libdbus; no shell and no helper program is
// started, so no reminder text can become a command. Headless runs never post: they log.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class NotificationPoster {
public:
    virtual ~NotificationPoster() = default;
    // The service's id of the posted notification, or 0 when there is no service to post to
    // (`why` says so).
    virtual uint32_t Post(const std::string& title, const std::string& body, std::string& why) = 0;
    // Service ids of our notifications the player opened since the last call.
    virtual std::vector<uint32_t> TakeOpened() { return {}; }
    virtual bool Delivers() const = 0;
};

// Logs each reminder it would post; posts nothing.
class LogNotificationPoster : public NotificationPoster {
public:
    uint32_t Post(const std::string& title, const std::string& body, std::string& why) override;
    bool Delivers() const override { return false; }
    const std::vector<std::string>& Logged() const { return logged_; }

private:
    std::vector<std::string> logged_;
    uint32_t next_ = 0;
};

// The desktop notification service on the session bus named by DBUS_SESSION_BUS_ADDRESS (or the
// address given). Without one, Post returns 0: the reminder stays scheduled.
class DBusNotificationPoster : public NotificationPoster {
public:
    explicit DBusNotificationPoster(std::string address = "");
    ~DBusNotificationPoster() override;
    uint32_t Post(const std::string& title, const std::string& body, std::string& why) override;
    std::vector<uint32_t> TakeOpened() override;
    bool Delivers() const override { return true; }

    // Notification servers may read the body as markup: & < > " ' become entities.
    static std::string EscapeMarkup(const std::string& text);
    // Bytes that are not UTF-8 become U+FFFD (the bus refuses such strings outright).
    static std::string ValidUtf8(const std::string& text);

private:
    bool Connect(std::string& why);
    struct Bus;
    std::unique_ptr<Bus> bus_;
    std::string address_;
};

} // namespace zv
