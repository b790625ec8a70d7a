#pragma once
// A component type with one live instance, found in the loaded scenes or made on demand.
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/flow/MyDebug.h"

#include <typeinfo>

template <class T>
class SingletonComponent : public zv::Component {
public:
    // The live instance: the stored one if still alive, else the only one in the loaded scenes, else a
    // new object named after T that survives scene loads. Duplicates are reported and all removed.
    static T* Instance() {
        if (T* t = __Instance.Get()) return t;
        zv::World& world = zv::World::Current();
        std::vector<T*> found = world.template FindAll<T>();
        if (found.size() == 1) {
            __Instance = zv::Ref<T>(found[0]);
            return found[0];
        }
        std::string name = TypeName();
        if (found.size() > 1) {
            MyDebug::LogError("You have more than one " + name + " in the Scene. You only need one - it's a singleton!");
            for (T* t : found) world.Destroy(t->GetObject());
        }
        zv::Object* o = world.CreateObject(name);
        world.DontDestroyOnLoad(o);
        T* t = o->template AddComponent<T>();
        __Instance = zv::Ref<T>(t);
        return t;
    }
    // The stored instance if it is still alive; never creates one (for shutdown paths).
    static T* InstanceIfAlive() { return __Instance.Get(); }
    // Stores the value if it is a T, else nothing.
    static void SetInstance(zv::Component* value) {
        T* t = dynamic_cast<T*>(value);
        __Instance = zv::Ref<T>(t);
    }

private:
    static inline zv::Ref<T> __Instance;
    static std::string TypeName() {
        const zv::TypeInfo* info = zv::Registry::Get().template Of<T>();
        return info ? info->name : typeid(T).name();
    }
};
