/*
 * Stores one type's fields and actions, which TypeDescription adds and readers look up by name.
 * Both adders search first, so names stay unique and the first description wins. Found pointers
 * point into the vectors, so a later add can invalidate them.
 */
#include "engine/content/TypeInfo.h"

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"

namespace Engine::Content {

TypeInfo::TypeInfo(std::string name, TypeKind kind, const std::type_info& cppType)
    : name_(std::move(name)), kind_(kind), cppType_(cppType) {}

TypeInfo::~TypeInfo() = default;

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // A linear search: types have a handful of fields, and the strings are short.
    for (const FieldInfo& field : fields_) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

const FieldInfo* TypeInfo::IdField() const {
    const FieldInfo* field = FindField("id");
    // Compares descriptor addresses: an "id" field of integer type yields null.
    return field && field->type == &ValueTypeOf<std::string>() ? field : nullptr;
}

// The argument kind is part of the key, so "SetOpen()" and "SetOpen(bool)" can coexist.
const ActionInfo* TypeInfo::FindAction(std::string_view fullName) const {
    for (const ActionInfo& action : actions_) {
        if (action.name == fullName) {
            return &action;
        }
    }
    return nullptr;
}

std::shared_ptr<Asset> TypeInfo::NewAsset() const {
    return newAsset_ ? newAsset_() : nullptr;
}

std::unique_ptr<Component> TypeInfo::NewComponent() const {
    return newComponent_ ? newComponent_() : nullptr;
}

void TypeInfo::AddField(FieldInfo field) {
    if (FindField(field.name)) {
        descriptionProblems_.push_back("field '" + field.name + "' is described twice");
        // fields_ must not grow here: TypeDescription::Field sees the same size before and after,
        // say 3 and 3, and returns options whose Required() does nothing.
        return;
    }
    fields_.push_back(std::move(field));
}

void TypeInfo::AddAction(ActionInfo action) {
    if (FindAction(action.name)) {
        descriptionProblems_.push_back("action '" + action.name + "' is described twice");
        return;
    }
    actions_.push_back(std::move(action));
}

} // namespace Engine::Content
