/*
 * Keeps a component's own flags and passes timed work to the current World, with the component as
 * the key. Sequence and delayed calls need a current world; SetEnabled checks for one itself.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace zv {

// Holders of the shared token can outlive the component and learn from it that the component is
// gone.
Component::~Component() { life_->alive = false; }

World& Component::GetWorld() const { return World::Current(); }

std::string Component::TypeName() const { return type_ ? type_->name : std::string(typeid(*this).name()); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Counted even while the object is inactive or no world exists.
    if (drawRole_ != DrawRole::None) ++drawnVersion_;
    // The flag already has its new value when the world is told.
    if (object_ && object_->ActiveInHierarchy() && World::HasCurrent()) World::Current().ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && created_ && !destroyRequested_ && object_ && object_->ActiveInHierarchy();
}

SeqHandle Component::StartSequence(Seq sequence) { return World::Current().StartSequence(this, std::move(sequence)); }
void Component::StopSequence(SeqHandle handle) { World::Current().StopSequence(this, handle); }
void Component::StopAllSequences() { World::Current().StopSequences(this); }
int Component::RunningSequences() const { return World::Current().CountSequences(this); }

void Component::Invoke(const std::string& method, float seconds) { World::Current().Invoke(this, method, seconds); }
void Component::CancelInvoke(const std::string& method) { World::Current().CancelInvoke(this, method); }
bool Component::IsInvoking(const std::string& method) const { return World::Current().IsInvoking(this, method); }

} // namespace zv
