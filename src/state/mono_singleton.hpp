#pragma once
// Base of scene components the game wants exactly once, reachable from anywhere through
// Instance(). The static state is per type; ResetProcessState() clears all of it.

#include <string>

#include "engine/object.hpp"
#include "engine/platform.hpp"
#include "engine/scene.hpp"

namespace bakehouse {

template <typename T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        State& state = state_();
        if (state.instance) return state.instance.get();
        engine::Scene* scene = engine::Scene::Active();
        state.instance = scene ? scene->FindObjectOfType<T>() : nullptr;
        if (!state.instance) {
            engine::Log::Warning("No instance of " + engine::TypeName<T>() + ", a temporary one is created.");
            state.isTemporaryInstance = true;
            if (scene) {
                engine::GameObject& holder = scene->AddRoot("Temp Instance of " + engine::TypeName<T>());
                state.instance = &holder.AddComponent<T>();
            }
            if (!state.instance) engine::Log::Error("Problem during the creation of " + engine::TypeName<T>());
        }
        if (state.instance && !state.isInitialized) {
            state.isInitialized = true;
            state.instance->Init();
        }
        return state.instance.get();
    }

    static bool isTemporaryInstance() { return state_().isTemporaryInstance; }

    // Runs once per type, when the instance is first registered.
    virtual void Init() {}

    // The creation hook: the first instance registers itself, a second one removes itself.
    void Awake() override {
        State& state = state_();
        T* self = static_cast<T*>(this);
        if (!state.instance) state.instance = self;
        if (state.instance.get() != self) {
            engine::Log::Error("Another instance of " + engine::TypeName<T>() + " is already exist! Destroying self...");
            scene().DestroyImmediate(this);
            return;
        }
        if (state.isInitialized) return;
        gameObject().MarkDontDestroyOnLoad();
        state.isInitialized = true;
        Init();
    }

    void OnApplicationQuit() override { state_().instance = nullptr; }

protected:
    MonoSingleton() = default;

private:
    struct State {
        engine::Ref<T> instance;
        bool isTemporaryInstance = false;
        bool isInitialized = false;
    };
    static State& state_() {
        static State state = [] {
            engine::RegisterProcessReset([] { state_() = State{}; });
            return State{};
        }();
        return state;
    }
};

}  // namespace bakehouse
