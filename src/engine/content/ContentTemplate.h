// ContentTemplate: a template file (templates/*.json) as an asset and as an Engine::Template, so game
// code instantiates it at run time like any template:
//
//   world.Instantiate(*customerTemplate, parent, position, rotation);
//
// Each instance is built from the template's plan: objects created under an inactive root, components
// added, every field set and every reference resolved within the new instance (asset references are
// shared with the content), and only then activated by World::Instantiate, so Awake sees its fields.
// Fields may hold templates (std::shared_ptr<ContentTemplate>, authored as "templates/customer.json").
//
// A template belongs to the ContentDatabase that loaded it and is only instantiated while that
// database lives; one left over from an earlier load logs an error and builds an empty object. The
// content was checked when it loaded, so a problem met while building is logged, not thrown.
#pragma once

#include "engine/World.h"
#include "engine/content/Asset.h"

#include <memory>
#include <string>

namespace Engine::Content {

class ContentDatabase;
class HierarchyDocument;

class ContentTemplate final : public Asset, public Template {
public:
    explicit ContentTemplate(const ContentDatabase& content);
    ~ContentTemplate() override;

    std::string_view TypeName() const override { return "Template"; }
    SceneObject& Build(World& world, SceneObject* parent, bool& active) const override;

    // Null until the database has compiled the file.
    const HierarchyDocument* Document() const { return document_.get(); }

private:
    friend class ContentDatabase;
    void SetDocument(std::unique_ptr<HierarchyDocument> document);
    void Detach() { content_ = nullptr; }

    const ContentDatabase* content_;
    std::unique_ptr<HierarchyDocument> document_;
};

} // namespace Engine::Content
