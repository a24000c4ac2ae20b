#include "engine/content/CallbackList.h"

namespace Engine::Content {

void CallbackList::Invoke() const {
    // A call may add to this list (reallocating it) or destroy objects; the snapshot keeps the running
    // call alive. Invocations answer a player's action, so the copy costs nothing that matters.
    const std::vector<Call> snapshot = calls_;
    for (const Call& call : snapshot) {
        if (call.invoke) {
            call.invoke();
        }
    }
}

void CallbackList::Add(std::string target, std::string action, std::function<void()> invoke) {
    calls_.push_back({std::move(target), std::move(action), std::move(invoke)});
}

} // namespace Engine::Content
