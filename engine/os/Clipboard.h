#pragma once
// The system clipboard. The desktop backend goes through SDL; headless runs never touch the
// clipboard: they keep and log what would have been copied.
#include <memory>
#include <string>

namespace zv {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // True when the system took the text.
    virtual bool SetText(const std::string& text) = 0;
    virtual std::string GetText() = 0;
};

class SdlClipboard final : public IClipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override;
};

class HeadlessClipboard final : public IClipboard {
public:
    bool SetText(const std::string& text) override;
    std::string GetText() override { return text_; }

private:
    std::string text_;
};

class Clipboard {
public:
    static void Set(std::shared_ptr<IClipboard> clipboard);
    // The installed backend (a headless one until the app installs another).
    static IClipboard& Get();
};

} // namespace zv
