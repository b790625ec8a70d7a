#pragma once
// A field that tells its owner when it is written. Code and files go on writing it as a plain value
// (`collider->size = {1, 2}`, `hand->layer = 8`) and reading it as one; every write calls
// Owner::FieldWritten(), so whatever mirrors the field elsewhere (Box2D's shapes) is brought up to
// date only when it may have changed, instead of being compared against it every step. The owner
// compares old and new itself when that matters: a write of the same value still tells it.
#include <utility>

namespace zv {

template <class T, class Owner>
class Watched {
public:
    Watched(Owner* owner, T value) : value_(std::move(value)), owner_(owner) {}
    // Belongs to its owner: never copied with a pointer to another one.
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(T value) {
        value_ = std::move(value);
        owner_->FieldWritten();
        return *this;
    }

    operator const T&() const { return value_; }
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_;
    Owner* owner_;
};

} // namespace zv
