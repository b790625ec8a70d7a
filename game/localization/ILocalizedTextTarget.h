#pragma once
// What the localization service needs of a label: its text and its font (a renderer font name;
// empty means "the renderer's default"). Screen labels and world-space labels implement it, or an
// adapter component on the same object does.
#include <string>

class ILocalizedTextTarget {
public:
    virtual ~ILocalizedTextTarget() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetFont(const std::string& fontName) = 0;
};
