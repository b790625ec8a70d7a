#pragma once
// What the back key can reach: the back-key stack holds only panels, and each answers here.
class IBack {
public:
    virtual ~IBack() = default;
    // What the object does when the back key reaches it.
    virtual void OnBack() = 0;
};
