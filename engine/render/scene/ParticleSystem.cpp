/*
 * Makes particles at the object's position, moves them by a time step and draws them as one mesh.
 * Play and Simulate both create particles through Emit, which holds the count to maxParticles.
 * Simulate moves the particles and drops the old ones before it emits, so streamed particles are
 * first moved on the next step.
 */
#include "engine/render/scene/ParticleSystem.h"

#include "engine/core/Object.h"
#include "engine/render/ShapeBuilder.h"

namespace zv {

void ParticleSystem::OnCreated() {
    // Emitters without a seed still get a fixed sequence each run, so headless runs repeat.
    static uint32_t counter = 0;
    rng_.seed(seed != 0 ? uint32_t(seed) : 0x9E3779B9u + ++counter);
}

void ParticleSystem::OnEnabled() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisabled() {
    playing_ = false;
    Clear();
}

void ParticleSystem::Play() {
    playing_ = true;
    pending_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    count = std::min(count, std::max(0, maxParticles - ParticleCount()));
    // A lifetime of zero or NaN makes nothing, since Draw divides the age by it.
    if (count <= 0 || !(lifetime > 0)) return;
    Vec2 origin = Obj().Position().xy();
    Vec2 up = Obj().Up();
    float lo = std::min(startSpeed.x, startSpeed.y), hi = std::max(startSpeed.x, startSpeed.y);
    // Half the cone goes to each side of up: 90 degrees gives angles from -45 to 45.
    float half = std::clamp(spreadAngle, 0.0f, 360.0f) * 0.5f * kDeg2Rad;
    std::uniform_real_distribution<float> angle(-half, half), speed(lo, hi);
    for (int i = 0; i < count; ++i) {
        float a = half > 0 ? angle(rng_) : 0.0f;
        float cs = std::cos(a), sn = std::sin(a);
        Vec2 dir{up.x * cs - up.y * sn, up.x * sn + up.y * cs};
        particles_.push_back({origin, dir * (hi > lo ? speed(rng_) : lo), 0, lifetime});
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Particle& p : particles_) {
        p.age += dt;
        // The velocity changes first and the position uses the new one; swapping the two would
        // alter the paths.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_ && looping && rate > 0) {
        // The fraction is carried over: at a rate of 10 and steps of 0.25 s, 2.5 particles are
        // owed, so two are made and 0.5 waits, and the next step makes three.
        pending_ += rate * dt;
        int n = int(pending_);
        pending_ -= float(n);
        Emit(n);
    }
    // A single burst is over once its last particle is gone.
    if (playing_ && !looping && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty() || !(startSize > 0)) return;
    float radius = startSize * 0.5f * ctx.pixelsPerUnit;
    mesh_.Clear();
    TexturePtr tex;
    if (!sprite.Empty()) tex = texture_.Get(ctx.device, sprite.path, radius * 2);
    for (const Particle& p : particles_) {
        Color c = Color::Lerp(startColor, endColor, Clamp01(p.age / p.lifetime));
        if (!(c.a > 0)) continue;
        Vec2 at = ctx.view.Apply(p.position);
        if (tex && tex->Height() > 0) {
            // Scales the image so that its height matches the diameter, with the same factor for
            // its width: 50 high at a diameter of 20 pixels gives 0.4.
            float k = radius * 2 / tex->Height();
            ShapeBuilder::Quad(mesh_, Affine2{k, 0, 0, k, at.x, at.y}, tex->Size(), c);
        } else {
            ShapeBuilder::Circle(mesh_, at, radius, c);
        }
    }
    ctx.device.DrawMesh(mesh_, tex);
}

} // namespace zv
