/*
 * Holds the clipboard backend for the whole process, with one that talks to SDL and one that only
 * remembers the text. Callers reach it through Clipboard::Get.
 */
#include "engine/os/Clipboard.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace zv {
namespace {
std::shared_ptr<IClipboard>& Slot() {
    static std::shared_ptr<IClipboard> clipboard = std::make_shared<HeadlessClipboard>();
    return clipboard;
}
} // namespace

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Warning(std::string("clipboard: ") + SDL_GetError());
    return false;
}

std::string SdlClipboard::GetText() {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated the text, so SDL must free it, after the copy is made.
    SDL_free(t);
    return out;
}

bool HeadlessClipboard::SetText(const std::string& text) {
    Log::Info("clipboard (headless, not copied): " + text);
    text_ = text;
    return true;
}

void Clipboard::Set(std::shared_ptr<IClipboard> clipboard) {
    // Null brings back a headless clipboard, so Get can dereference without a check.
    Slot() = clipboard ? std::move(clipboard) : std::make_shared<HeadlessClipboard>();
}

IClipboard& Clipboard::Get() { return *Slot(); }

} // namespace zv
