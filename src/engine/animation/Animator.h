// Animator: runs an AnimatorController's state machine on a scene object: one current state per
// layer, fixed-duration cross-fades, restarts, float parameters and a playback speed. It advances
// in Update by the scaled frame time times its speed, then hands each layer's states and weights to
// its IAnimatorPoser, if one is attached.
//
// Design decisions:
// - Names are matched by hash: StringToHash is 32-bit FNV-1a over the name's bytes (offset basis
//   2166136261, prime 16777619), stored as a signed int. It is stable across runs and platforms, so
//   callers may keep hashes in constants (StringToHash is constexpr).
// - Play and CrossFadeInFixedTime act at once: the state queries reflect them before the next
//   update. Play always restarts its state, even the current one, and cancels a cross-fade.
// - A cross-fade blends linearly over a fixed number of seconds of animator time (scaled frame time
//   x speed): the next state starts at 0 and runs alongside the previous one, whose weight falls
//   as the next one's rises; the current state info stays the previous state until the fade ends.
//   A cross-fade always starts a new fade, even to the current state (which then fades into a fresh
//   start of itself). One that interrupts another starts from the state that was fading in. A
//   duration of zero or less is a Play.
// - Layer -1 means the first layer, in layer order, that has the state.
// - Unknown states, layers and parameters are logged as warnings and change nothing. A state
//   request is warned about each time; an unknown parameter once per animator, since parameters are
//   set every frame.
// - The controller's run-time tables are built on first use after `controller` is assigned, which
//   also puts every layer in its default state and every parameter at its default. The state is
//   kept while the component is disabled; Rebind returns to the defaults.
// - Per frame nothing allocates.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/IAnimatorPoser.h"
#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Animator : public Component {
public:
    // Authored.
    std::shared_ptr<const AnimatorController> controller;

    static void Describe(Content::TypeDescription<Animator>& d);

    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    // Layers.
    int LayerCount() const;
    std::string_view GetLayerName(int layer) const;
    // -1 when there is no such layer.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Clamped to [0, 1].
    void SetLayerWeight(int layer, float weight);

    // States.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1);
    bool HasState(int layer, int stateHash) const;
    // During a cross-fade: the state fading out. Invalid info for an unknown layer.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // During a cross-fade: the state fading in; invalid info otherwise.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // What the layer shows now, as the poser receives it.
    AnimatorLayerPose GetLayerPose(int layer) const;

    // Float parameters.
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value);
    // 0 for an unknown parameter.
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(int hash) const;

    // Playback speed of every layer and fade; negative values count as 0.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }

    // The poser is usually a component of the character; the animator stops calling it once the
    // poser is destroyed.
    template <class T>
    requires std::derived_from<T, IAnimatorPoser> && std::derived_from<T, Object>
    void SetPoser(T* poser) {
        poser_ = poser;
        poserLife_ = Ref<Object>(poser);
    }
    void ClearPoser() {
        poser_ = nullptr;
        poserLife_.Reset();
    }

    // Every layer back to its default state and weight, every parameter to its default.
    void Rebind();

protected:
    void Update() override;

private:
    struct StateEntry {
        const AnimatorController::State* state = nullptr;
        int hash = 0;
        int speedParameter = -1; // index into parameterValues_, -1 for none
    };
    struct Playing {
        int state = -1; // index into states_
        float normalizedTime = 0.0f;
    };
    struct LayerEntry {
        const AnimatorController::Layer* layer = nullptr;
        int firstState = 0;
        int stateCount = 0;
        int defaultState = -1;
        float weight = 1.0f;
        Playing current;
        Playing next;
        bool inTransition = false;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };

    void EnsureBuilt() const;
    void Build();
    void ResetToDefaults();
    void Advance(float deltaTime);
    void AdvanceState(Playing& playing, float animatorDeltaTime) const;
    // The state's own speed times its multiplier parameter (without the animator speed).
    float StateRate(const StateEntry& entry) const;
    AnimatorStateInfo Info(const Playing& playing) const;
    void FillPose(int layer, AnimatorLayerPose& pose) const;

    bool CheckLayer(int layer, const char* operation) const;
    // The state's index in states_ on that layer, or -1; resolves layer -1 to the first that has it.
    int FindState(int stateHash, int& layer) const;
    int ResolveState(int stateHash, std::string_view stateName, int& layer, const char* operation) const;
    int FindParameter(int hash) const;
    int ResolveParameter(int hash, std::string_view name) const;
    void StartState(LayerEntry& layer, int state, float normalizedTime) const;
    void PlayResolved(int stateHash, std::string_view stateName, int layer, float normalizedTime);
    void CrossFadeResolved(int stateHash, std::string_view stateName, float seconds, int layer);

    std::shared_ptr<const AnimatorController> built_;
    std::vector<StateEntry> states_;
    std::vector<LayerEntry> layers_;
    std::vector<int> parameterHashes_;
    std::vector<float> parameterValues_;
    std::vector<float> parameterDefaults_;
    std::vector<AnimatorLayerPose> poses_;
    mutable std::vector<int> warnedParameters_;
    float speed_ = 1.0f;
    IAnimatorPoser* poser_ = nullptr;
    Ref<Object> poserLife_;
};

} // namespace Engine
