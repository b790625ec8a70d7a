/*
 * Posts notifications to the desktop service over a private D-Bus connection and reports which
 * were opened; a second poster only logs. Post connects when needed, cleans the texts, sends
 * Notify and waits for the id. It also remembers the unique bus name of the service that replied.
 * TakeOpened reads signals from the same connection and accepts only those from that name, so it
 * finds nothing before a first successful reply. A lost connection is replaced by the next Post,
 * and the remembered name goes with it.
 */
#include "engine/notify/NotificationPoster.h"

#include "engine/core/Log.h"

#include <dbus/dbus.h>

#include <cstdlib>

namespace zv {
namespace {
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// Post blocks its caller while waiting for the reply, and this bounds that wait.
constexpr int kCallTimeoutMs = 2000;
} // namespace

uint32_t LogNotificationPoster::Post(const std::string& title, const std::string& body, std::string&) {
    Log::Info("notification (headless, not posted): " + title + " | " + body);
    logged_.push_back(title + "\n" + body);
    // Counting starts at 1 because 0 means that nothing was posted.
    return ++next_;
}

// Owns the connection. libdbus requires a private connection to be closed before its last
// reference is dropped, hence the two calls in this order.
struct DBusNotificationPoster::Bus {
    DBusConnection* connection = nullptr;
    std::string serviceOwner; // unique name of the service that answered, for its signals
    ~Bus() {
        if (connection) {
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }
};

DBusNotificationPoster::DBusNotificationPoster(std::string address) : address_(std::move(address)) {}
// Defined here because destroying the unique_ptr needs the complete Bus type, which the header
// only declares.
DBusNotificationPoster::~DBusNotificationPoster() = default;

std::string DBusNotificationPoster::EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is looked at once, so the ampersands that the entities bring in are not
    // escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string DBusNotificationPoster::ValidUtf8(const std::string& text) {
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The lead byte's high bits give the sequence length: 0xC3 starts two bytes, while a stray
        // continuation byte such as 0x80 gives 0 and is rejected.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length check keeps the loop below inside the text. A zero byte is refused too, since
        // it would end the C string handed to libdbus.
        bool ok = len > 0 && i + len <= n && c != 0;
        uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Skipping just one byte keeps what follows a broken sequence: E2 41 becomes U+FFFD
            // and then "A".
            ++i;
        }
    }
    return out;
}

bool DBusNotificationPoster::Connect(std::string& why) {
    if (bus_ && bus_->connection && dbus_connection_get_is_connected(bus_->connection)) return true;
    bus_.reset();
    std::string address = address_;
    if (address.empty()) {
        // Never dbus_bus_get: without an address it would start dbus-launch to find one.
        const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!env || !*env) {
            why = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
            return false;
        }
        address = env;
    }
    DBusError err;
    dbus_error_init(&err);
    // A private connection can be closed here without cutting off other users of libdbus in this
    // process.
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    if (!c || !dbus_bus_register(c, &err)) {
        why = std::string("no session bus: ") + (dbus_error_is_set(&err) ? err.message : "cannot connect");
        dbus_error_free(&err);
        if (c) {
            dbus_connection_close(c);
            dbus_connection_unref(c);
        }
        return false;
    }
    // With this setting on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    dbus_bus_add_match(c, "type='signal',interface='org.freedesktop.Notifications',member='ActionInvoked'", &err);
    if (dbus_error_is_set(&err)) dbus_error_free(&err); // posting still works; taps are not seen
    bus_ = std::make_unique<Bus>();
    bus_->connection = c;
    return true;
}

uint32_t DBusNotificationPoster::Post(const std::string& title, const std::string& body, std::string& why) {
    if (!Connect(why)) return 0;
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!call) {
        why = "out of memory";
        return 0;
    }
    // The bytes are repaired before escaping. Only the body is escaped, as the title is not read
    // as markup and would show the entities literally.
    std::string app = "Zavuz", icon, summary = ValidUtf8(title), text = EscapeMarkup(ValidUtf8(body));
    // libdbus takes the address of each value, which for a string means the address of a pointer,
    // so every text needs a named pointer variable.
    const char* appP = app.c_str();
    const char* iconP = icon.c_str();
    const char* summaryP = summary.c_str();
    const char* textP = text.c_str();
    // Zero asks for a new notification instead of replacing one, and an expiry of -1 leaves the
    // display time to the service.
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = -1;
    // Actions come in pairs of key and label. "default" is the key that TakeOpened looks for, so
    // the two must change together.
    const char* actions[] = {"default", "Open"};
    DBusMessageIter it, hints;
    dbus_message_iter_init_append(call, &it);
    // The order and types of the arguments are fixed by Notify: five basic values, the action
    // list, the hints, then the expiry.
    bool ok = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &appP) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &iconP) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summaryP) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &textP);
    if (ok) {
        DBusMessageIter arr;
        ok = dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &arr);
        for (int i = 0; ok && i < 2; ++i) ok = dbus_message_iter_append_basic(&arr, DBUS_TYPE_STRING, &actions[i]);
        ok = ok && dbus_message_iter_close_container(&it, &arr);
    }
    // The hints are empty but still have to be present, or the signature would not match.
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&it, &hints) &&
         dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
    if (!ok) {
        dbus_message_unref(call);
        why = "out of memory";
        return 0;
    }
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_->connection, call, kCallTimeoutMs, &err);
    // Our reference to the call is no longer needed whether or not a reply came.
    dbus_message_unref(call);
    if (!reply) {
        why = std::string("no notification service on the session bus: ") +
              (dbus_error_is_set(&err) ? err.message : "no answer");
        dbus_error_free(&err);
        return 0;
    }
    dbus_uint32_t id = 0;
    if (!dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        why = std::string("the notification service answered oddly: ") + (dbus_error_is_set(&err) ? err.message : "");
        dbus_error_free(&err);
        id = 0;
    } else if (const char* sender = dbus_message_get_sender(reply)) {
        // The sender text belongs to the reply, so it is copied before the reply is released.
        bus_->serviceOwner = sender;
    }
    dbus_message_unref(reply);
    return id;
}

std::vector<uint32_t> DBusNotificationPoster::TakeOpened() {
    std::vector<uint32_t> opened;
    if (!bus_ || !bus_->connection) return opened;
    // A timeout of zero reads what has already arrived without waiting. Signals that came in while
    // Post waited for its reply are still queued and are popped below.
    dbus_connection_read_write(bus_->connection, 0);
    while (DBusMessage* m = dbus_connection_pop_message(bus_->connection)) {
        // Only the service that took our notifications speaks for them; anyone on the bus can
        // send a signal of that name.
        const char* sender = dbus_message_get_sender(m);
        if (dbus_message_is_signal(m, kService, "ActionInvoked") && sender && sender == bus_->serviceOwner) {
            dbus_uint32_t id = 0;
            const char* action = nullptr;
            DBusError err;
            dbus_error_init(&err);
            if (dbus_message_get_args(m, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action, DBUS_TYPE_INVALID) &&
                action && std::string(action) == "default")
                opened.push_back(id);
            dbus_error_free(&err);
        }
        // Popping hands over ownership, so messages of no interest must be released as well.
        dbus_message_unref(m);
    }
    return opened;
}

} // namespace zv
