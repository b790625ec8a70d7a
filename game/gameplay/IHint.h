#pragma once
// Something that can show the player the way when a hint is taken.
class IHint {
public:
    virtual ~IHint() = default;
    virtual void ShowHint() = 0;
};
