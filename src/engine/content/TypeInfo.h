// TypeInfo: the description of one authored type (a data asset, a component, a plain struct, or the
// scene object itself for its actions), as its Describe function declared it: the fields in order,
// the actions it offers to callback lists, and how to create and recognise its instances. The
// loader, the validator and the error messages all read this one table.
//
// Ids: a data asset type whose fields include a string field named "id" (the game's
// DataScriptableObject describes one) is id-bearing: the content database indexes it by that id,
// reports duplicate ids, and names it by id inside a list file ("data/products.json#<id>").
#pragma once

#include "engine/content/JsonText.h"
#include "engine/content/ValueType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class Asset;
class Component;
class Object;
} // namespace Engine

namespace Engine::Content {

template <class T> class TypeDescription;
class ReadContext;

enum class TypeKind { Asset, Component, Struct, SceneObject };

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    // From a pointer to an instance of the described type to a pointer to the member.
    std::function<void*(void*)> access;
    // The content must give a value (not null); otherwise the C++ default stays.
    bool required = false;
};

struct ActionInfo {
    // The full name authored in callback lists, with the argument kind: "SetActive(bool)", "Unlock()".
    std::string name;
    bool takesArgument = false;
    // Reads the argument (if any) and returns the call bound to target, a pointer to an instance of
    // the described type. The call does nothing once the target has been destroyed.
    std::function<std::function<void()>(void* target, const Json* argument, ReadContext& context)> bind;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> members;
};

class TypeInfo {
public:
    TypeInfo(std::string name, TypeKind kind, const std::type_info& cppType);
    ~TypeInfo();
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return name_; }
    TypeKind Kind() const { return kind_; }
    const std::type_info& CppType() const { return cppType_; }

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    // The string field named "id", when the type has one.
    const FieldInfo* IdField() const;
    const std::vector<ActionInfo>& Actions() const { return actions_; }
    const ActionInfo* FindAction(std::string_view fullName) const;

    // Abstract types (and types without a default constructor) are described but cannot be created;
    // they serve as bases and as the declared type of references.
    bool CanCreate() const { return static_cast<bool>(newAsset_) || static_cast<bool>(newComponent_); }
    std::shared_ptr<Asset> NewAsset() const;
    std::unique_ptr<Component> NewComponent() const;
    // A pointer to object as the described type, or null when object is not one.
    void* Cast(Object& object) const { return cast_ ? cast_(object) : nullptr; }

    // Mistakes in the Describe function itself (a field named twice, ...), reported by
    // TypeRegistry::Check.
    const std::vector<std::string>& DescriptionProblems() const { return descriptionProblems_; }

private:
    template <class T> friend class TypeDescription;
    friend class TypeRegistry;

    void AddField(FieldInfo field);
    void AddAction(ActionInfo action);

    std::string name_;
    TypeKind kind_;
    const std::type_info& cppType_;
    std::vector<FieldInfo> fields_;
    std::vector<ActionInfo> actions_;
    std::function<std::shared_ptr<Asset>()> newAsset_;
    std::function<std::unique_ptr<Component>()> newComponent_;
    void* (*cast_)(Object&) = nullptr;
    std::vector<std::string> descriptionProblems_;
};

} // namespace Engine::Content
