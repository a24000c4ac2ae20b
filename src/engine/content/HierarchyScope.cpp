/*
 * Turns slash-separated object paths into scene objects and builds such paths back from an object.
 * Find walks down from the scope's roots, matching one name among the siblings of each level,
 * while PathOf climbs the parents until it meets one of those roots. Both depend on the root list
 * and the template flag that the two factory functions set. In a template the root has no name in
 * the paths Find takes, yet PathOf puts the authored root name first, so its result is for
 * messages and not for looking up again.
 */
#include "engine/content/HierarchyScope.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine::Content {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

} // namespace

// The scope keeps plain pointers, so the objects must outlive it.
HierarchyScope HierarchyScope::ForScene(std::vector<SceneObject*> roots) {
    HierarchyScope scope;
    scope.roots_ = std::move(roots);
    return scope;
}

HierarchyScope HierarchyScope::ForTemplate(SceneObject& root, std::string rootName) {
    HierarchyScope scope;
    scope.roots_ = {&root};
    scope.isTemplate_ = true;
    scope.rootName_ = std::move(rootName);
    return scope;
}

SceneObject* HierarchyScope::Find(std::string_view path, std::string& problem) const {
    // The messages are put together only when there is a problem: paths are resolved for every
    // reference of every instance made at run time.
    const std::string_view whole = path;
    if (isTemplate_ && (path.empty() || path == ".")) {
        return roots_.empty() ? nullptr : roots_.front();
    }
    if (path.empty()) {
        problem = "an empty object path names nothing in a scene";
        return nullptr;
    }
    const std::vector<SceneObject*>* level = &roots_;
    if (isTemplate_) {
        if (roots_.empty()) {
            problem = "no object at " + Quoted(whole);
            return nullptr;
        }
        level = &roots_.front()->Children();
    }
    // Each pass uses up one name: "Body/Head" first matches Body, then looks for Head among Body's
    // children and returns it, as no slash is left.
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        SceneObject* match = nullptr;
        int matches = 0;
        for (SceneObject* candidate : *level) {
            // Destroyed objects may still be listed; skipping them keeps them from being found or
            // from making a live sibling's name ambiguous.
            if (candidate->Name() == name && !candidate->IsDestroyed()) {
                match = match ? match : candidate;
                ++matches;
            }
        }
        if (matches != 1) {
            // The part of the path walked so far, up to the name that did not resolve.
            const std::string_view walked =
                whole.substr(0, std::max<std::size_t>(whole.size() - path.size(), 1) - 1);
            // For "Market/Bakery/Desk" failing at Desk, 18 - 4 - 1 leaves the 13 characters of
            // "Market/Bakery". On the first name the difference is 0, and the max with 1 keeps the
            // unsigned subtraction from wrapping.
            const std::string under = walked.empty()
                                          ? std::string(isTemplate_ ? "the root" : "the scene's top level")
                                          : Quoted(walked);
            if (matches == 0) {
                problem = "no object at " + Quoted(whole) + " (" + under + " has no child named '" +
                          std::string(name) + "')";
            } else {
                problem = "object path " + Quoted(whole) + " is ambiguous: " + under + " has " +
                          std::to_string(matches) + " children named '" + std::string(name) + "'";
            }
            return nullptr;
        }
        if (slash == std::string_view::npos) {
            return match;
        }
        path.remove_prefix(slash + 1);
        level = &match->Children();
    }
}

std::string HierarchyScope::PathOf(const SceneObject& object) const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        chain.push_back(at);
        // The root itself belongs to the path, so it is pushed before the climb stops.
        if (std::find(roots_.begin(), roots_.end(), at) != roots_.end()) {
            break;
        }
    }
    std::reverse(chain.begin(), chain.end());
    std::string path;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // An instance may carry another name than its template, so the authored one stands in for
        // the root.
        const std::string& name = (i == 0 && isTemplate_) ? rootName_ : chain[i]->Name();
        path += (i == 0 ? "" : "/") + name;
    }
    return path;
}

} // namespace Engine::Content
