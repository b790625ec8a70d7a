#pragma once
// The back-key stack: the open panels, most recent on top. The back key pops the top one and runs
// its OnBack. After each opening the key is refused for a second (game time), and two accepted
// presses are at least timeBetweenBack apart. On the home screen the stack is empty and the key
// does nothing: there is no quit on back.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/screens/IBack.h"

#include <memory>
#include <vector>

class BackButtonController : public zv::Component {
public:
    static BackButtonController* Instance() { return instance_.Get(); }

    bool canBack = true;
    float timeBetweenBack = 0.5f;
    float timer = 0;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    // The back key comes as an event; only the guard between two presses runs out on its own.
    double NextWake(double now, double fullFrame) const override {
        return timer > 0 ? WakeOnGameTime(now, fullFrame, timer) : kNoWake;
    }

    // Pushes a panel that has just opened, unless it is on the stack already (then nothing at all
    // happens, the key stays as it was). The key is refused from now; it comes back 1 s later unless
    // setBackManually asks that it stay off until a later opening or a panel turns it back on.
    void Register(IBack* panel, bool setBackManually);
    // Pops a closing panel, only when it is on top: one with another panel above it stays.
    void UnRegister(IBack* panel);
    // Takes a panel out wherever it lies: a hidden panel must not stay on the stack.
    void Remove(IBack* panel);
    // Pops the top panel and runs its OnBack; nothing with an empty stack.
    void Back();
    bool GetCanBack() const { return canBack; }
    void SetBack() { canBack = true; }

    // The stack from the bottom, for tests and the UI listing; dead entries are left out.
    std::vector<IBack*> Stack() const;
    bool Contains(const IBack* panel) const;
    int Count() const { return int(Stack().size()); }

    template <class B>
    static void Reflect(B& t) {
        t.Field("timeBetweenBack", &BackButtonController::timeBetweenBack)
            .Method("Back", &BackButtonController::Back)
            .Method("SetBack", &BackButtonController::SetBack);
    }

private:
    static inline zv::Ref<BackButtonController> instance_;
    // A panel is a component; its life token lets a destroyed one drop out instead of dangling.
    struct Entry {
        IBack* panel = nullptr;
        std::shared_ptr<zv::Life> life;
        bool Alive() const { return panel && life && life->alive; }
    };
    std::vector<Entry> stack_;
    void DropDead();
};
