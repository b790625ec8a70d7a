#pragma once
// A small emitter for fireworks and impacts: a burst when it plays, optionally a steady stream
// while it loops, particles flying out in a cone around the object's up direction, fading from
// one colour to another and pulled by gravity. Particles live in world space, so moving the
// emitter leaves the ones already out where they are. Circles, or a sprite per particle.
#include "engine/render/Mesh.h"
#include "engine/render/scene/Renderer.h"
#include "engine/render/scene/Sprite.h"
#include "engine/render/scene/TimeMode.h"

#include <random>
#include <vector>

namespace zv {

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem() { JoinAnimationPass(); }
    int burstCount = 20;
    float lifetime = 1;           // seconds
    Vec2 startSpeed{2, 4};        // world units per second, lowest and highest
    float spreadAngle = 360;      // degrees of the cone around the object's up direction
    Color startColor = Color::White(), endColor = Color(1, 1, 1, 0);
    float startSize = 0.2f;       // diameter in world units
    Vec2 gravity{};               // world units per second squared
    bool looping = false;
    float rate = 10;              // particles per second while looping
    bool playOnEnable = true;
    TimeMode timeMode = TimeMode::Scaled;
    Sprite sprite;                // empty: circles
    int maxParticles = 1000;
    int seed = 0;                 // 0: a different sequence per emitter

    // Starts anew: the burst now, then the stream if looping.
    void Play();
    // No more particles are made; those out live their lives.
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Particles are still out (playing or not).
    bool IsAlive() const { return !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Moves everything on by dt seconds; the animation pass calls it with the chosen clock.
    void Simulate(float dt);

    void OnAnimate() override { Simulate(FrameTime(timeMode)); }
    void Draw(RenderContext& ctx) override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Renderer>()
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("lifetime", &ParticleSystem::lifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("gravity", &ParticleSystem::gravity)
            .Field("looping", &ParticleSystem::looping)
            .Field("rate", &ParticleSystem::rate)
            .Field("playOnEnable", &ParticleSystem::playOnEnable)
            .Field("timeMode", &ParticleSystem::timeMode)
            .Field("sprite", &ParticleSystem::sprite)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("seed", &ParticleSystem::seed)
            .Method("Play", &ParticleSystem::Play)
            .Method("Stop", &ParticleSystem::Stop)
            .Method("Clear", &ParticleSystem::Clear)
            .Method("Emit", &ParticleSystem::Emit);
    }

private:
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool playing_ = false;
    float pending_ = 0; // part of a particle owed by the stream
    Mesh mesh_;
    SpriteTextureSlot texture_;
};

} // namespace zv
