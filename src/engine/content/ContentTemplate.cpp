/*
 * Instantiates a compiled template document into a world. Build runs a fresh HierarchyBuilder for
 * each instance, creating the objects first and then filling their fields, and hands the root back
 * with the active flag the caller should give it. When nothing can be built, it logs the reason
 * and supplies an empty object.
 */
#include "engine/content/ContentTemplate.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/HierarchyBuilder.h"
#include "engine/content/HierarchyDocument.h"

namespace Engine::Content {

ContentTemplate::ContentTemplate(const ContentDatabase& content) : content_(&content) {}

ContentTemplate::~ContentTemplate() = default;

void ContentTemplate::SetDocument(std::unique_ptr<HierarchyDocument> document) {
    document_ = std::move(document);
}

SceneObject& ContentTemplate::Build(World& world, SceneObject* parent, bool& active) const {
    // The database is checked first: Detach clears content_, and the builder below dereferences
    // it.
    const char* unusable = !content_                                      ? "its content database is gone"
                           : !document_ || !document_->IsUsableTemplate() ? "it did not load"
                                                                          : nullptr;
    if (!unusable) {
        std::vector<ContentProblem> problems;
        HierarchyBuilder builder(world, *content_, problems);
        std::vector<HierarchyBuilder::Built> built = builder.Build(*document_, parent);
        // Must run before returning, as the pending field values are lost with the builder.
        builder.ApplyFields();
        for (const ContentProblem& problem : problems) {
            LogError(FormatProblem(problem));
        }
        if (!built.empty()) {
            active = built.front().active;
            return *built.front().object;
        }
        unusable = "it built nothing";
    }
    LogError("The template '" + AssetPath() + "' cannot be instantiated: " + unusable);
    // Build returns a reference, so even a failure needs an object to refer to.
    active = true;
    return world.CreateObject(AssetPath(), parent);
}

} // namespace Engine::Content
