/*
 * Stores registered content types and enums, answers lookups by name or by C++ type, and gathers
 * registration mistakes as a list instead of throwing. Registrations go through Add or
 * AddEnumInfo, which note clashes in registrationProblems_; Check later copies that list and adds
 * what it finds by walking the types' fields. types_ owns the entries, while byName_ and byType_
 * only point at them. SceneObject's own entry sits outside all three, so it needs separate
 * handling in NameOf and Check.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/content/ContentTemplate.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Content {

TypeRegistry::TypeRegistry() {
    sceneObjectType_ = std::make_unique<TypeInfo>("SceneObject", TypeKind::SceneObject, typeid(SceneObject));
    sceneObjectType_->cast_ = [](Object& object) -> void* { return dynamic_cast<SceneObject*>(&object); };
    TypeDescription<SceneObject> objectActions(*sceneObjectType_);
    objectActions.Action<bool>("SetActive",
                               [](SceneObject& object, bool active) { object.SetActive(active); });

    // Template files are loaded by the database itself; the entry names the type in messages and lets
    // asset fields hold templates.
    AddAsset<ContentTemplate>("Template", [](TypeDescription<ContentTemplate>&) {});
    AddEngineTypes();
}

TypeRegistry::~TypeRegistry() = default;

// Keeps the entry even when it clashes, so the returned reference stays valid and Check still
// examines it; the first registration keeps the lookup. Name and C++ type are tested separately.
// If one struct is added as "A" and then as "B", Find("B") gives the second entry, the lookup by
// C++ type still gives the first, and the problem filed under "B" says it is registered as A too.
const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    const TypeInfo& added = *info;
    if (byName_.contains(info->Name())) {
        registrationProblems_.push_back({"", info->Name(), "", "the type name is registered twice"});
    } else {
        byName_.emplace(info->Name(), &added);
    }
    if (byType_.contains(std::type_index(info->CppType()))) {
        registrationProblems_.push_back({"", info->Name(), "",
                                         "the C++ type " + UnqualifiedTypeName(info->CppType()) +
                                             " is registered twice (as " + NameOf(info->CppType()) +
                                             " too)"});
    } else {
        byType_.emplace(std::type_index(info->CppType()), &added);
    }
    // Moved last, because the lines above still read through info. The TypeInfo itself stays put
    // on the heap, so the map pointers survive growth of the vector.
    types_.push_back(std::move(info));
    return added;
}

// Unlike Add, a clash on either the C++ type or the name drops the whole new entry, so the two
// enum maps stay in step.
void TypeRegistry::AddEnumInfo(const std::type_info& type, EnumInfo info) {
    if (enums_.contains(std::type_index(type)) || enumNames_.contains(info.name)) {
        registrationProblems_.push_back({"", info.name, "", "the enum is registered twice"});
        return;
    }
    // Must come before the next line, which moves info and its name away.
    enumNames_.emplace(info.name, std::type_index(type));
    enums_.emplace(std::type_index(type), std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it != byName_.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const {
    const auto it = byType_.find(std::type_index(type));
    return it != byType_.end() ? it->second : nullptr;
}

const TypeInfo* TypeRegistry::FindFor(const Object& object) const {
    // typeid on a polymorphic reference gives the exact dynamic type. An unregistered class
    // derived from a registered one therefore yields null, not its base's entry.
    return Find(typeid(object));
}

const EnumInfo* TypeRegistry::FindEnum(const std::type_info& type) const {
    const auto it = enums_.find(std::type_index(type));
    // The address stays good as more enums are added, since unordered_map does not move its
    // elements on a rehash.
    return it != enums_.end() ? &it->second : nullptr;
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    if (const TypeInfo* info = Find(type)) {
        return info->Name();
    }
    if (const EnumInfo* info = FindEnum(type)) {
        return info->name;
    }
    if (type == typeid(SceneObject)) {
        return "SceneObject";
    }
    return UnqualifiedTypeName(type);
}

// Works on a copy of the registration problems, so repeated calls do not pile up entries.
// Dependencies are looked up here and not during Add, so a struct or enum may be registered after
// the type that uses it.
std::vector<ContentProblem> TypeRegistry::Check() const {
    std::vector<ContentProblem> problems = registrationProblems_;
    auto checkType = [&](const TypeInfo& type) {
        for (const std::string& problem : type.DescriptionProblems()) {
            problems.push_back({"", type.Name(), "", problem});
        }
        for (const FieldInfo& field : type.Fields()) {
            TypeDependencies dependencies;
            // A list field passes on the needs of its element type, so a vector of structs is
            // checked for the struct. Asset and object references add nothing.
            field.type->CollectDependencies(dependencies);
            for (const std::type_info* dependency : dependencies) {
                if (FindEnum(*dependency)) {
                    continue;
                }
                const TypeInfo* found = Find(*dependency);
                if (!found) {
                    problems.push_back({"", type.Name(), field.name,
                                        "uses " + UnqualifiedTypeName(*dependency) +
                                            ", which is not registered (AddStruct or AddEnum)"});
                } else if (found->Kind() != TypeKind::Struct) {
                    // The general codec reports any class held by value, so an asset or component
                    // embedded in a field is found in the registry but has the wrong kind.
                    problems.push_back({"", type.Name(), field.name,
                                        "holds " + found->Name() +
                                            " by value; assets are held by std::shared_ptr, components "
                                            "and objects by Engine::Ref"});
                }
            }
        }
        if (type.Kind() == TypeKind::Asset && type.CanCreate()) {
            // TypeName() is asked of an instance, so a temporary asset is made for the comparison.
            // A type that cannot be created, such as an abstract base, is skipped.
            const std::shared_ptr<Asset> sample = type.NewAsset();
            if (sample->TypeName() != type.Name()) {
                problems.push_back({"", type.Name(), "",
                                    "the asset's TypeName() is \"" + std::string(sample->TypeName()) +
                                        "\"; it must be the registered name"});
            }
        }
    };
    checkType(*sceneObjectType_);
    for (const auto& type : types_) {
        checkType(*type);
    }
    return problems;
}

} // namespace Engine::Content
