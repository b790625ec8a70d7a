/*
 * Turns a message into text and passes it to the engine log with a level. The public templates
 * differ in level and in whether they name an object, and they meet in the private Write, which
 * checks allowDebug and adds the context's description.
 */
#pragma once
// The game's one logger. Everything goes to the engine log (stderr and the log file in the data
// folder) unless allowDebug is off.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"

#include <string>

class MyDebug {
public:
    static inline bool allowDebug = true;

    template <class M>
    static void Log(const M& message) {
        Write(zv::LogLevel::Info, zv::ToText(message), nullptr);
    }
    template <class M>
    static void Log(const M& message, const zv::Object* context) {
        Write(zv::LogLevel::Info, zv::ToText(message), context);
    }
    template <class M>
    static void LogWarning(const M& message) {
        Write(zv::LogLevel::Warning, zv::ToText(message), nullptr);
    }
    template <class M>
    static void LogWarning(const M& message, const zv::Object* context) {
        Write(zv::LogLevel::Warning, zv::ToText(message), context);
    }
    template <class M>
    static void LogError(const M& message) {
        Write(zv::LogLevel::Error, zv::ToText(message), nullptr);
    }
    template <class M>
    static void LogError(const M& message, const zv::Object* context) {
        Write(zv::LogLevel::Error, zv::ToText(message), context);
    }
    template <class... A>
    static void LogFormat(std::string_view format, const A&... args) {
        // Tested here as well as in Write so that a switched-off logger skips the formatting. The
        // other forms convert their message first, even when Write then drops it.
        if (!allowDebug) return;
        Write(zv::LogLevel::Info, zv::Format(format, args...), nullptr);
    }

private:
    static void Write(zv::LogLevel level, const std::string& text, const zv::Object* context) {
        if (!allowDebug) return;
        // A null context is allowed and just leaves out the description in brackets.
        if (context) zv::Log::Write(level, text + " (" + context->Describe() + ")");
        else zv::Log::Write(level, text);
    }
};
