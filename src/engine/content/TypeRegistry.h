// TypeRegistry: the authored types a game knows, by content name and by C++ type: data assets and
// components (with factories), plain structs used inside fields, and enums with their member names.
// It is owned by whoever loads content (the application, a tool, a test) and filled by the game's
// registration functions, so there is no process-wide list of types:
//
//   void RegisterTypes(Engine::Content::TypeRegistry& registry) {
//       registry.AddEnum<ValueRounding>("ValueRounding", {{"None", ValueRounding::None},
//                                                         {"Round", ValueRounding::Round}, ...});
//       registry.AddStruct<UpgradedValueSetting>("UpgradedValueSetting");
//       registry.AddAsset<UpgradedValueData>("UpgradedValueData");   // abstract: a base only
//       registry.AddAsset<ConstValueData>("ConstValueData");
//       registry.AddComponent<CashDesk>("CashDesk");
//   }
//
// The field tables are not here: each type describes itself beside its declaration
// (TypeDescription.h), so a registration function is a plain list of names. Each Add calls the
// type's static Describe, or the describe function given (NoFields, say, for a type whose header
// cannot declare one). Mistakes in the registration itself (a name used twice, a field whose struct
// or enum was never registered, an asset whose TypeName() differs from its registered name) never
// throw: Check() lists them, and the content database reports them with the content's own problems.
//
// Built in, in every registry from its construction: "SceneObject" (not a content type; it carries
// the object action "SetActive(bool)"), "Template" (the asset type of template files, referenced as
// std::shared_ptr<ContentTemplate>) and the engine's own components, so that any scene can name them
// and a game registers only its own types: "NavMeshFloor", "NavMeshObstacleBox", "NavMeshAgent",
// "BoxCollider" and "SphereCollider".
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/TypeDescription.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/MemoCast.h"
#include "engine/scene/Component.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine::Content {

class TypeRegistry {
public:
    TypeRegistry();
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    template <class T> const TypeInfo& AddAsset(std::string name) {
        return AddAsset<T>(std::move(name), [](TypeDescription<T>& d) { DescribeType<T>(d); });
    }
    template <class T, class Describe> const TypeInfo& AddAsset(std::string name, Describe describe) {
        static_assert(std::is_base_of_v<Asset, T>, "A data asset type derives from Engine::Asset");
        auto info = std::make_unique<TypeInfo>(std::move(name), TypeKind::Asset, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->newAsset_ = [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); };
        }
        return Add<T>(std::move(info), describe);
    }

    template <class T> const TypeInfo& AddComponent(std::string name) {
        return AddComponent<T>(std::move(name), [](TypeDescription<T>& d) { DescribeType<T>(d); });
    }
    template <class T, class Describe> const TypeInfo& AddComponent(std::string name, Describe describe) {
        static_assert(std::is_base_of_v<Component, T>, "A component type derives from Engine::Component");
        auto info = std::make_unique<TypeInfo>(std::move(name), TypeKind::Component, typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->newComponent_ = [] { return std::unique_ptr<Component>(new T()); };
        }
        return Add<T>(std::move(info), describe);
    }

    template <class T> const TypeInfo& AddStruct(std::string name) {
        return AddStruct<T>(std::move(name), [](TypeDescription<T>& d) { DescribeType<T>(d); });
    }
    template <class T, class Describe> const TypeInfo& AddStruct(std::string name, Describe describe) {
        static_assert(!std::is_base_of_v<Object, T>, "Assets and components are referenced, not embedded");
        auto info = std::make_unique<TypeInfo>(std::move(name), TypeKind::Struct, typeid(T));
        TypeDescription<T> description(*info);
        describe(description);
        return Add(std::move(info));
    }

    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> members) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (const auto& [memberName, value] : members) {
            info.members.emplace_back(
                std::string(memberName),
                static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value)));
        }
        AddEnumInfo(typeid(E), std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    // The registered type of the object's dynamic type, if it is registered.
    const TypeInfo* FindFor(const Object& object) const;
    const EnumInfo* FindEnum(const std::type_info& type) const;
    const TypeInfo& SceneObjectType() const { return *sceneObjectType_; }
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return types_; }

    // The content name of a C++ type for messages: its registered name, or its C++ name.
    std::string NameOf(const std::type_info& type) const;

    // Mistakes in the registration (see the top of this file); empty when the registry is sound.
    std::vector<ContentProblem> Check() const;

private:
    template <class T, class Describe>
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info, Describe& describe) {
        info->cast_ = [](Object& object) -> void* { return MemoCast<T>(&object); };
        TypeDescription<T> description(*info);
        describe(description);
        return Add(std::move(info));
    }
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    // The engine's own components (EngineContentTypes.cpp); called by the constructor.
    void AddEngineTypes();
    void AddEnumInfo(const std::type_info& type, EnumInfo info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    std::map<std::string, std::type_index, std::less<>> enumNames_;
    std::unique_ptr<TypeInfo> sceneObjectType_;
    std::vector<ContentProblem> registrationProblems_;
};

} // namespace Engine::Content
