#include "game/services/FireBaseManager.h"

#include "game/flow/MyDebug.h"

namespace {
std::vector<std::string>& Sent() {
    static std::vector<std::string> events;
    return events;
}
} // namespace

void FireBaseManager::LogEvent(const std::string& eventName) {
    MyDebug::Log("analytics event: " + eventName);
    Sent().push_back(eventName);
}

std::string FireBaseManager::GetLevel(int level) {
    if (level < 10) return "00" + std::to_string(level);
    if (level < 100) return "0" + std::to_string(level);
    return std::to_string(level);
}

const std::vector<std::string>& FireBaseManager::SentEvents() { return Sent(); }

void FireBaseManager::ClearSentEvents() { Sent().clear(); }
