/*
 * Turns the authored controller into flat tables and plays its states from them. Public calls that
 * need the tables go through EnsureBuilt first, so a newly assigned controller takes effect on the
 * next such call. Play and cross-fade requests resolve a hash to a table index and change the
 * layer at once; Update later moves times and fades forward, then fills one pose per layer for the
 * poser. Helpers such as FindState and StartState expect built tables and indices already checked.
 */
#include "engine/animation/Animator.h"

#include "engine/World.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace Engine {
namespace {

std::string NameForLog(int stateHash, std::string_view stateName) {
    // fmt rather than string concatenation: GCC 12 warns falsely (-Wrestrict) on "literal" + string&&.
    return stateName.empty() ? fmt::format("with hash {}", stateHash) : fmt::format("'{}'", stateName);
}

// Looping wraps into [0, 1), so 1.25 gives 0.25 and -0.25, from playing backwards, gives 0.75;
// otherwise the time stops at either end. Non-finite input becomes 0, because a NaN would
// otherwise stay in normalizedTime through every later update.
float WrapOrClamp(float normalizedTime, bool loop) {
    if (!std::isfinite(normalizedTime)) {
        return 0.0f;
    }
    if (!loop) {
        return std::clamp(normalizedTime, 0.0f, 1.0f);
    }
    const float wrapped = normalizedTime - std::floor(normalizedTime);
    return wrapped < 1.0f ? wrapped : 0.0f; // a tiny negative value can round up to 1
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

void Animator::EnsureBuilt() const {
    // Compares pointers only: assigning the same controller again keeps the playing states, while
    // a different or null one replaces the tables on the next call that needs them.
    if (controller != built_) {
        // The run-time tables are a cache of the authored controller, so a query may build them.
        const_cast<Animator*>(this)->Build();
    }
}

void Animator::Build() {
    // Holding the controller here keeps alive the Layer and State objects that the tables point
    // into, even after the public member is assigned anew. It is set before the null check so that
    // a cleared controller also counts as built.
    built_ = controller;
    states_.clear();
    layers_.clear();
    parameterHashes_.clear();
    parameterValues_.clear();
    parameterDefaults_.clear();
    poses_.clear();
    warnedParameters_.clear();
    if (!built_) {
        return;
    }
    const AnimatorController& source = *built_;
    const std::string where = source.AssetPath().empty() ? "Animator controller"
                                                         : "Animator controller '" + source.AssetPath() + "'";

    for (const AnimatorController::Parameter& parameter : source.parameters) {
        const int hash = StringToHash(parameter.name);
        // A hash's position is also the parameter's index in the values and defaults, so the three
        // vectors must stay parallel. The first of two equal hashes wins, with its default.
        if (FindParameter(hash) >= 0) {
            LogError(where + ": two parameters named '" + parameter.name + "' (or hashing alike)", this);
            continue;
        }
        parameterHashes_.push_back(hash);
        parameterDefaults_.push_back(parameter.defaultValue);
    }

    for (const AnimatorController::Layer& layer : source.layers) {
        LayerEntry entry;
        entry.layer = &layer;
        // A layer's states occupy states_ from firstState for stateCount entries, and rejected
        // states take no slot. With three accepted states in layer 0 and two in layer 1, the
        // ranges are 0 to 2 and 3 to 4.
        entry.firstState = static_cast<int>(states_.size());
        for (const AnimatorController::State& state : layer.states) {
            const std::string what = where + ", layer '" + layer.name + "', state '" + state.name + "'";
            const int hash = StringToHash(state.name);
            bool duplicate = false;
            for (int i = entry.firstState; i < static_cast<int>(states_.size()); ++i) {
                duplicate = duplicate || states_[static_cast<std::size_t>(i)].hash == hash;
            }
            // An empty name would make AnimatorStateInfo::IsValid report no state, and a second
            // equal hash could never be reached by FindState, which stops at the first.
            if (state.name.empty() || duplicate) {
                LogError(what + ": state names must be present and unique in their layer", this);
                continue;
            }
            // Written as a negation so that NaN is caught too. The state is still added;
            // AdvanceState holds it at a fixed time instead of dividing by its length.
            if (!(state.length > 0.0f)) {
                LogError(what + ": the length must be positive", this);
            }
            StateEntry stateEntry{&state, hash, -1};
            if (!state.speedMultiplierParameter.empty()) {
                // Parameters are built before the layers so that this lookup can find them. On
                // failure the index stays -1 and StateRate uses the state's own speed alone.
                stateEntry.speedParameter = FindParameter(StringToHash(state.speedMultiplierParameter));
                if (stateEntry.speedParameter < 0) {
                    LogError(what + ": no parameter '" + state.speedMultiplierParameter + "' for its speed",
                             this);
                }
            }
            states_.push_back(stateEntry);
        }
        entry.stateCount = static_cast<int>(states_.size()) - entry.firstState;
        if (entry.stateCount > 0) {
            // The first accepted state is the fallback when no default is named or the name is not
            // found. A layer with no accepted states keeps -1 and plays nothing.
            entry.defaultState = entry.firstState;
            if (!layer.defaultState.empty()) {
                int index = -1;
                const int hash = StringToHash(layer.defaultState);
                for (int i = 0; i < entry.stateCount && index < 0; ++i) {
                    if (states_[static_cast<std::size_t>(entry.firstState + i)].hash == hash) {
                        index = entry.firstState + i;
                    }
                }
                if (index < 0) {
                    LogError(where + ", layer '" + layer.name + "': no default state '" + layer.defaultState +
                                 "'",
                             this);
                } else {
                    entry.defaultState = index;
                }
            }
        }
        layers_.push_back(entry);
    }
    poses_.resize(layers_.size());
    ResetToDefaults();
}

// Also fills parameterValues_ after a build, which sets only the defaults. The fade's times need
// no reset, as CrossFadeResolved sets both when a fade starts.
void Animator::ResetToDefaults() {
    parameterValues_ = parameterDefaults_;
    for (LayerEntry& layer : layers_) {
        layer.weight = std::clamp(layer.layer->defaultWeight, 0.0f, 1.0f);
        layer.inTransition = false;
        layer.next = {};
        layer.current = {};
        if (layer.defaultState >= 0) {
            StartState(layer, layer.defaultState, 0.0f);
        }
    }
}

void Animator::Rebind() {
    EnsureBuilt();
    ResetToDefaults();
}

// ---- Time ---------------------------------------------------------------------------------------

void Animator::Update() {
    Advance(GetWorld().GetTime().DeltaTime());
}

float Animator::StateRate(const StateEntry& entry) const {
    float rate = entry.state->speed;
    if (entry.speedParameter >= 0) {
        rate *= parameterValues_[static_cast<std::size_t>(entry.speedParameter)];
    }
    return rate;
}

// Moves the position by the step's share of the length: a 0.12 second step at rate 0.5 in a state
// 0.6 seconds long adds 0.1, so a loop at 0.95 goes on at 0.05.
void Animator::AdvanceState(Playing& playing, float animatorDeltaTime) const {
    if (playing.state < 0) {
        return;
    }
    const StateEntry& entry = states_[static_cast<std::size_t>(playing.state)];
    const AnimatorController::State& state = *entry.state;
    if (!(state.length > 0.0f)) {
        playing.normalizedTime = state.loop ? 0.0f : 1.0f;
        return;
    }
    playing.normalizedTime =
        WrapOrClamp(playing.normalizedTime + animatorDeltaTime * StateRate(entry) / state.length, state.loop);
}

void Animator::Advance(float deltaTime) {
    EnsureBuilt();
    if (layers_.empty()) {
        return;
    }
    // speed_ scales fades as well as states, so at speed 0 a cross-fade stands still, though the
    // poser is still called.
    const float animatorDeltaTime = deltaTime * speed_;
    for (LayerEntry& layer : layers_) {
        AdvanceState(layer.current, animatorDeltaTime);
        if (!layer.inTransition) {
            continue;
        }
        AdvanceState(layer.next, animatorDeltaTime);
        layer.fadeElapsed += animatorDeltaTime;
        if (layer.fadeElapsed >= layer.fadeDuration) {
            // Copies the position too, so the state carries on without a jump. With 0.2 of 0.25
            // seconds elapsed, a step of 0.1 ends the fade here and the poser sees only the new
            // state.
            layer.current = layer.next;
            layer.next = {};
            layer.inTransition = false;
        }
    }
    // IAnimatorPoser is not an Object, so the Ref watches the poser's lifetime while the raw
    // pointer gives the interface to call.
    IAnimatorPoser* poser = poserLife_.Get() ? poser_ : nullptr;
    if (!poser || !poser->WantsPose()) {
        return;
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        FillPose(static_cast<int>(i), poses_[i]);
    }
    poser->ApplyPose(*this, poses_);
}

// ---- Queries ------------------------------------------------------------------------------------

bool Animator::CheckLayer(int layer, const char* operation) const {
    EnsureBuilt();
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) {
        return true;
    }
    LogWarning(std::string("Animator.") + operation + ": no layer " + std::to_string(layer) + " (there are " +
                   std::to_string(layers_.size()) + ")",
               this);
    return false;
}

AnimatorStateInfo Animator::Info(const Playing& playing) const {
    AnimatorStateInfo info;
    if (playing.state < 0) {
        return info;
    }
    const StateEntry& entry = states_[static_cast<std::size_t>(playing.state)];
    info.name = entry.state->name;
    info.nameHash = entry.hash;
    info.normalizedTime = playing.normalizedTime;
    info.length = entry.state->length;
    info.loop = entry.state->loop;
    info.speed = speed_ * StateRate(entry);
    return info;
}

void Animator::FillPose(int layer, AnimatorLayerPose& pose) const {
    const LayerEntry& entry = layers_[static_cast<std::size_t>(layer)];
    pose.layerIndex = layer;
    pose.layerName = entry.layer->name;
    pose.layerWeight = entry.weight;
    pose.current = Info(entry.current);
    pose.inTransition = entry.inTransition;
    if (entry.inTransition) {
        pose.next = Info(entry.next);
        // fadeDuration is above zero here, since CrossFadeResolved sends other durations to Play.
        // At 0.05 of 0.2 seconds the weights are 0.25 for next and 0.75 for current.
        pose.nextWeight = std::clamp(entry.fadeElapsed / entry.fadeDuration, 0.0f, 1.0f);
        pose.currentWeight = 1.0f - pose.nextWeight;
    } else {
        pose.next = {};
        pose.nextWeight = 0.0f;
        pose.currentWeight = entry.current.state >= 0 ? 1.0f : 0.0f;
    }
}

int Animator::LayerCount() const {
    EnsureBuilt();
    return static_cast<int>(layers_.size());
}

std::string_view Animator::GetLayerName(int layer) const {
    return CheckLayer(layer, "GetLayerName")
               ? std::string_view(layers_[static_cast<std::size_t>(layer)].layer->name)
               : std::string_view();
}

int Animator::GetLayerIndex(std::string_view name) const {
    EnsureBuilt();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].layer->name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return CheckLayer(layer, "GetLayerWeight") ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (CheckLayer(layer, "SetLayerWeight")) {
        // std::clamp would let NaN through, so non-finite weights are caught first; infinity
        // therefore gives 0, not 1.
        layers_[static_cast<std::size_t>(layer)].weight =
            std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
    }
}

bool Animator::HasState(int layer, int stateHash) const {
    EnsureBuilt();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        return false;
    }
    int resolved = layer;
    return FindState(stateHash, resolved) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    return CheckLayer(layer, "GetCurrentStateInfo") ? Info(layers_[static_cast<std::size_t>(layer)].current)
                                                    : AnimatorStateInfo();
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    if (!CheckLayer(layer, "GetNextStateInfo")) {
        return {};
    }
    const LayerEntry& entry = layers_[static_cast<std::size_t>(layer)];
    return entry.inTransition ? Info(entry.next) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer, "IsInTransition") && layers_[static_cast<std::size_t>(layer)].inTransition;
}

AnimatorLayerPose Animator::GetLayerPose(int layer) const {
    AnimatorLayerPose pose;
    if (CheckLayer(layer, "GetLayerPose")) {
        FillPose(layer, pose);
    }
    return pose;
}

// ---- States -------------------------------------------------------------------------------------

int Animator::FindState(int stateHash, int& layer) const {
    // A non-negative layer must already be in range. layer is written only on a match, so after a
    // failure ResolveState can still tell a search of all layers from a search of one.
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? static_cast<int>(layers_.size()) : layer + 1;
    for (int l = first; l < last; ++l) {
        const LayerEntry& entry = layers_[static_cast<std::size_t>(l)];
        for (int i = entry.firstState; i < entry.firstState + entry.stateCount; ++i) {
            if (states_[static_cast<std::size_t>(i)].hash == stateHash) {
                layer = l;
                return i;
            }
        }
    }
    return -1;
}

// On success layer names a real layer even if the caller passed -1, so callers may index layers_
// with it. EnsureBuilt is called here because a negative layer skips CheckLayer.
int Animator::ResolveState(int stateHash, std::string_view stateName, int& layer,
                           const char* operation) const {
    EnsureBuilt();
    if (layer >= 0 && !CheckLayer(layer, operation)) {
        return -1;
    }
    const int state = FindState(stateHash, layer);
    if (state < 0) {
        const std::string where = layer < 0 ? std::string("on any layer")
                                            : "on layer " + std::to_string(layer) + " ('" +
                                                  layers_[static_cast<std::size_t>(layer)].layer->name + "')";
        LogWarning(std::string("Animator.") + operation + ": no state " + NameForLog(stateHash, stateName) +
                       " " + where + "; the current state is kept",
                   this);
    }
    return state;
}

// state must be a valid index into states_. The start time is treated as in playback: 1.25 begins
// a loop at 0.25 and a one-shot at its end.
void Animator::StartState(LayerEntry& layer, int state, float normalizedTime) const {
    layer.current.state = state;
    layer.current.normalizedTime =
        WrapOrClamp(normalizedTime, states_[static_cast<std::size_t>(state)].state->loop);
}

void Animator::PlayResolved(int stateHash, std::string_view stateName, int layer, float normalizedTime) {
    // Resolved before anything changes, so a request for an unknown state leaves even a running
    // fade as it was.
    const int state = ResolveState(stateHash, stateName, layer, "Play");
    if (state < 0) {
        return;
    }
    LayerEntry& entry = layers_[static_cast<std::size_t>(layer)];
    entry.inTransition = false;
    entry.next = {};
    StartState(entry, state, normalizedTime);
}

void Animator::CrossFadeResolved(int stateHash, std::string_view stateName, float seconds, int layer) {
    // The negation sends NaN to Play as well, which keeps fadeDuration above zero for FillPose's
    // division.
    if (!(seconds > 0.0f)) {
        PlayResolved(stateHash, stateName, layer, 0.0f);
        return;
    }
    const int state = ResolveState(stateHash, stateName, layer, "CrossFadeInFixedTime");
    if (state < 0) {
        return;
    }
    LayerEntry& entry = layers_[static_cast<std::size_t>(layer)];
    if (entry.inTransition) {
        // With A fading into B, a request for C drops A at once and starts from B at full weight,
        // keeping B's position.
        entry.current = entry.next; // an interrupted fade continues from the state fading in
    }
    entry.next.state = state;
    entry.next.normalizedTime = 0.0f;
    entry.inTransition = true;
    entry.fadeDuration = seconds;
    entry.fadeElapsed = 0.0f;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayResolved(stateHash, {}, layer, normalizedTime);
}
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayResolved(StringToHash(stateName), stateName, layer, normalizedTime);
}
void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer) {
    CrossFadeResolved(stateHash, {}, seconds, layer);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer) {
    CrossFadeResolved(StringToHash(stateName), stateName, seconds, layer);
}

// ---- Parameters ---------------------------------------------------------------------------------

int Animator::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameterHashes_.size(); ++i) {
        if (parameterHashes_[i] == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::ResolveParameter(int hash, std::string_view name) const {
    EnsureBuilt();
    const int index = FindParameter(hash);
    // The list holds each unknown hash once and is mutable so that GetFloat, a const query, can
    // add to it. Build clears it, so warnings start afresh with a new controller.
    if (index < 0 &&
        std::find(warnedParameters_.begin(), warnedParameters_.end(), hash) == warnedParameters_.end()) {
        warnedParameters_.push_back(hash);
        LogWarning("Animator: no float parameter " + NameForLog(hash, name) + " (warned once)", this);
    }
    return index;
}

void Animator::SetFloat(int hash, float value) {
    if (const int index = ResolveParameter(hash, {}); index >= 0) {
        // The value is stored as given. A negative one reverses the states it multiplies, and a
        // non-finite one puts their time back to 0 through WrapOrClamp.
        parameterValues_[static_cast<std::size_t>(index)] = value;
    }
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int index = ResolveParameter(StringToHash(name), name); index >= 0) {
        parameterValues_[static_cast<std::size_t>(index)] = value;
    }
}
float Animator::GetFloat(int hash) const {
    const int index = ResolveParameter(hash, {});
    return index >= 0 ? parameterValues_[static_cast<std::size_t>(index)] : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const int index = ResolveParameter(StringToHash(name), name);
    return index >= 0 ? parameterValues_[static_cast<std::size_t>(index)] : 0.0f;
}
bool Animator::HasParameter(int hash) const {
    EnsureBuilt();
    // Uses FindParameter, so asking neither warns nor uses up the single warning.
    return FindParameter(hash) >= 0;
}

} // namespace Engine
