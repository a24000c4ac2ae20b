// CallbackList: an editor-bound list of calls, authored on a component field such as a section
// object's "onPurchased". Each entry names a target object of the same scene or template (optionally
// one of its components, "Door:Animator"), an action registered by name with its argument kind
// ("SetActive(bool)", "PlaySound(asset)") and the argument itself:
//
//   "onPurchased": [
//     {"target": "Market/Bakery/Door", "action": "SetActive(bool)", "argument": true},
//     {"target": "Sounds:SoundPlayer", "action": "PlaySound(asset)", "argument": "data/sounds/buy.json"}
//   ]
//
// The loader resolves every entry once, when the scene or template instance is built; Invoke then
// runs the calls in list order. A call whose target has been destroyed since is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine::Content {

class CallbackList {
public:
    struct Call {
        std::string target;
        std::string action;
        std::function<void()> invoke;
    };

    // Runs every call in order. Calls added while invoking run from the next Invoke on.
    void Invoke() const;

    // Appends a call (the loader does this for authored entries; code and tests may too).
    void Add(std::string target, std::string action, std::function<void()> invoke);
    void Clear() { calls_.clear(); }
    const std::vector<Call>& Calls() const { return calls_; }
    std::size_t Size() const { return calls_.size(); }
    bool Empty() const { return calls_.empty(); }

private:
    std::vector<Call> calls_;
};

} // namespace Engine::Content
