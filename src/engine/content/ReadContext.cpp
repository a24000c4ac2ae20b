/*
 * Reads JSON values into the fields of registered types and records what is wrong together with
 * the file, object and field it concerns. ReadFields hands each member to its field's type,
 * passing this context along, and ReadStruct leads back into ReadFields for struct values. The
 * location is shared state: SetLocation starts it anew, and the guards from EnterField and
 * EnterIndex follow the descent. Problems are appended to the caller's list and reading goes on,
 * so one pass can report several. References to assets and objects need the content database and
 * the scope respectively, and are refused with a problem when these are null.
 */
#include "engine/content/ReadContext.h"

#include "engine/content/Asset.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/HierarchyScope.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace Engine::Content {
namespace {

std::string ListNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    return text.empty() ? "none" : text;
}

// Splits "Path/To/Object:Type" at the last ':'; type is empty when there is none.
void SplitReference(std::string_view reference, std::string_view& path, std::string_view& type, bool& typed) {
    const std::size_t colon = reference.rfind(':');
    // An empty type does not tell "Desk:" from "Desk", so whether a colon was there is passed on
    // separately.
    typed = colon != std::string_view::npos;
    path = typed ? reference.substr(0, colon) : reference;
    type = typed ? reference.substr(colon + 1) : std::string_view{};
}

} // namespace

ReadContext::ReadContext(const TypeRegistry& registry, const ContentDatabase* content,
                         std::vector<ContentProblem>& problems)
    : registry_(registry), content_(content), problems_(problems) {}

// Clearing the hierarchy pointer makes Problem use the path given here instead of building one.
void ReadContext::SetLocation(std::string file, std::string objectPath) {
    file_ = std::move(file);
    objectPath_ = std::move(objectPath);
    pathHierarchy_ = nullptr;
    fieldPath_.clear();
}

// Only pointers are stored, and Problem builds the path if it is ever needed, which spares sound
// content the climb through the parents. The hierarchy, the object and the type name must
// therefore stay alive while problems can be reported at this location; a temporary string would
// not do.
void ReadContext::SetLocation(const std::string& file, const HierarchyScope& hierarchy,
                              const SceneObject& object, const std::string& componentType) {
    file_.assign(file);
    objectPath_.clear();
    pathHierarchy_ = &hierarchy;
    pathObject_ = &object;
    pathComponentType_ = &componentType;
    fieldPath_.clear();
}

// Together with EnterIndex this builds paths such as "stock[2].price". The guard receives the
// length from before the name was added, so the caller must hold it for as long as the field is
// being read.
ReadContext::FieldGuard ReadContext::EnterField(std::string_view name) {
    const std::size_t restore = fieldPath_.size();
    if (!fieldPath_.empty()) {
        fieldPath_ += '.';
    }
    fieldPath_ += name;
    return FieldGuard(*this, restore);
}

ReadContext::FieldGuard ReadContext::EnterIndex(std::size_t index) {
    const std::size_t restore = fieldPath_.size();
    fieldPath_.append("[").append(std::to_string(index)).append("]");
    return FieldGuard(*this, restore);
}

// While partial is set, ReadFields does not ask for required fields. The former value goes to the
// guard, so that nested settings can be undone in turn.
ReadContext::PartialGuard ReadContext::SetPartial(bool partial) {
    const bool restore = partial_;
    partial_ = partial;
    return PartialGuard(*this, restore);
}

void ReadContext::Problem(std::string message) {
    // The first problem at a location turns the stored pointers into text such as
    // "Customer/Body:Animator"; later ones find the pointer null and reuse that text.
    if (pathHierarchy_ != nullptr) {
        objectPath_ = pathHierarchy_->PathOf(*pathObject_) + ":" + *pathComponentType_;
        pathHierarchy_ = nullptr;
    }
    problems_.push_back({file_, objectPath_, fieldPath_, std::move(message)});
}

void ReadContext::Mismatch(std::string_view expected, const Json& got) {
    Problem("expected " + std::string(expected) + ", got " + JsonKindName(got));
}

// The target is untyped, so it must point to an object of exactly the kind that type describes.
// Fields the JSON does not mention are left as they are.
void ReadContext::ReadFields(const Json& json, void* target, const TypeInfo& type,
                             std::initializer_list<std::string_view> reserved) {
    if (!json.is_object()) {
        Mismatch("an object with the fields of " + type.Name(), json);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Reserved members belong to the caller, so they are neither read nor reported as unknown.
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) {
            continue;
        }
        // The guard has a name so that it lives to the end of this pass; problems found deeper
        // inside the value then carry this key in their path.
        auto at = EnterField(key);
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            std::vector<std::string> names;
            for (const FieldInfo& known : type.Fields()) {
                names.push_back(known.name);
            }
            Problem("unknown field of " + type.Name() + DidYouMean(key, names));
            continue;
        }
        field->type->Read(value, field->access(target), *this);
    }
    // A partial object merges into values that are already set, so a field left out is not
    // missing.
    if (partial_) {
        return;
    }
    for (const FieldInfo& field : type.Fields()) {
        if (!field.required) {
            continue;
        }
        const auto it = json.find(field.name);
        // An explicit null does not satisfy a required field.
        if (it == json.end() || it->is_null()) {
            auto at = EnterField(field.name);
            Problem("missing required field of " + type.Name());
        }
    }
}

void ReadContext::ReadStruct(const Json& json, void* target, const std::type_info& type) {
    const TypeInfo* info = registry_.Find(type);
    // Components are registered in the same place, but only a struct may be read as a nested
    // value.
    if (!info || info->Kind() != TypeKind::Struct) {
        Problem("the struct type " + registry_.NameOf(type) + " is not registered");
        return;
    }
    ReadFields(json, target, *info);
}

// Value counts only when true is returned, since the signed branch writes it before testing the
// range.
bool ReadContext::ReadInteger(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& value) {
    const auto outOfRange = [&] {
        Problem(fmt::format("{} is out of range ({} to {})", JsonPreview(json), min, max));
        return false;
    };
    // This test must come before the next one, because the library also calls unsigned numbers
    // integers, and those above the signed 64-bit maximum would wrap there. Only max is compared,
    // which suffices for ranges starting at zero or below.
    if (json.is_number_unsigned()) {
        const auto read = json.get<std::uint64_t>();
        if (read > static_cast<std::uint64_t>(max)) {
            return outOfRange();
        }
        value = static_cast<std::int64_t>(read);
        return true;
    }
    if (json.is_number_integer()) {
        value = json.get<std::int64_t>();
        return value >= min && value <= max ? true : outOfRange();
    }
    if (json.is_number_float()) {
        const double read = json.get<double>();
        // A whole number written with a fraction, such as 3.0, is accepted; 3.5 is not.
        if (read != std::floor(read)) {
            Problem("expected a whole number, got " + JsonPreview(json));
            return false;
        }
        // max + 1 is exact in a double for every integer type up to 32 bits, and rounds to 2^63 for 64.
        if (read < static_cast<double>(min) || read >= static_cast<double>(max) + 1.0) {
            return outOfRange();
        }
        // The range test has to come first, as converting a double that does not fit the integer
        // is undefined behaviour.
        value = static_cast<std::int64_t>(read);
        return true;
    }
    Mismatch("a whole number", json);
    return false;
}

bool ReadContext::ReadNumber(const Json& json, double& value) {
    if (!json.is_number()) {
        Mismatch("a number", json);
        return false;
    }
    // Integers are accepted too, though beyond 2^53 a double may round them.
    value = json.get<double>();
    return true;
}

// A member can be given by its exact name or by its number, and the result is the member's number
// in both cases.
bool ReadContext::ReadEnum(const Json& json, const std::type_info& type, std::int64_t& value) {
    const EnumInfo* info = registry_.FindEnum(type);
    if (!info) {
        Problem("the enum type " + registry_.NameOf(type) + " is not registered");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [name, memberValue] : info->members) {
        names.push_back(name);
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        for (const auto& [name, memberValue] : info->members) {
            if (name == text) {
                value = memberValue;
                return true;
            }
        }
        Problem("expected one of " + ListNames(names) + ", got " + JsonPreview(json));
        return false;
    }
    if (json.is_number_integer()) {
        const auto read = json.get<std::int64_t>();
        // The number must equal one member's value: with members 1 and 2, a combined 3 is refused
        // unless a member has that value too.
        for (const auto& [name, memberValue] : info->members) {
            if (memberValue == read) {
                value = memberValue;
                return true;
            }
        }
        Problem(JsonPreview(json) + " is not a value of " + info->name);
        return false;
    }
    Mismatch("one of " + ListNames(names), json);
    return false;
}

std::shared_ptr<Asset> ReadContext::FindAsset(std::string_view reference) {
    if (!content_) {
        Problem("no content to find asset '" + std::string(reference) + "' in");
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Asset> asset = content_->Find(reference, &why);
    if (!asset) {
        Problem(why);
    }
    return asset;
}

void ReadContext::WrongAssetType(const std::type_info& expected, const Asset& got) {
    Problem("expected an asset of type " + registry_.NameOf(expected) + ", got " +
            std::string(got.TypeName()) + " ('" + got.AssetPath() + "')");
}

// Resolves "Path:Type" or a bare "Path" to what the field can hold: the object itself, or the
// first live component that fits. Each failure reports one problem and gives null.
Object* ReadContext::FindObject(std::string_view reference, const ObjectTarget& target) {
    if (!scope_) {
        Problem("a data asset cannot refer to scene objects ('" + std::string(reference) + "')");
        return nullptr;
    }
    std::string_view path;
    std::string_view typeName;
    bool typed = false;
    SplitReference(reference, path, typeName, typed);
    std::string why;
    SceneObject* object = scope_->Find(path, why);
    if (!object) {
        Problem(why);
        return nullptr;
    }
    // A field for a whole object refuses a reference with a type, even though its path was found.
    if (target.sceneObject) {
        if (typed) {
            Problem("expected an object, got the component reference '" + std::string(reference) + "'");
            return nullptr;
        }
        return object;
    }
    // Stays null for a bare path, in which case the field's own type alone picks the component.
    const TypeInfo* named = nullptr;
    if (typed) {
        named = registry_.Find(typeName);
        if (!named || named->Kind() != TypeKind::Component) {
            Problem("unknown component type '" + std::string(typeName) + "'");
            return nullptr;
        }
    }
    bool namedFound = false;
    for (const auto& component : object->Components()) {
        if (!IsLive(*component) || (named && !named->Cast(*component))) {
            continue;
        }
        // Remembers that the named type was present even if the field cannot take it, which
        // decides between the two messages below.
        namedFound = true;
        if (target.accepts(*component)) {
            return component.get();
        }
    }
    // For a field of type Animator, "Desk:CashDesk" on an object with a CashDesk gets the first
    // message. A bare "Desk" without an Animator gets the second, as does a named type the object
    // lacks.
    if (namedFound && named) {
        Problem("expected a " + registry_.NameOf(target.type) + ", got '" + std::string(reference) +
                "', which is a " + named->Name());
    } else {
        Problem(fmt::format("'{}' has no {} component", path,
                            named ? named->Name() : registry_.NameOf(target.type)));
    }
    return nullptr;
}

// Finds the action on the target and binds its argument now, so mistakes show up while reading and
// not when the callback fires. A null argument means none was given, and an empty function is
// returned after any problem.
std::function<void()> ReadContext::BindAction(std::string_view target, std::string_view action,
                                              const Json* argument) {
    if (!scope_) {
        Problem("a data asset cannot hold callbacks");
        return nullptr;
    }
    std::string_view path;
    std::string_view typeName;
    bool typed = false;
    SplitReference(target, path, typeName, typed);
    std::string why;
    SceneObject* object = scope_->Find(path, why);
    if (!object) {
        Problem(why);
        return nullptr;
    }
    // The candidates, in the order they are searched: the named component, or else the object's
    // own actions and then those of its components.
    std::vector<std::pair<const TypeInfo*, Object*>> candidates;
    if (typed) {
        const TypeInfo* named = registry_.Find(typeName);
        if (!named || named->Kind() != TypeKind::Component) {
            Problem("unknown component type '" + std::string(typeName) + "'");
            return nullptr;
        }
        for (const auto& component : object->Components()) {
            if (IsLive(*component) && named->Cast(*component)) {
                // The component's own type first (it lists its bases' actions when it names them),
                // then the named one.
                if (const TypeInfo* exact = registry_.FindFor(*component); exact && exact != named) {
                    // The same component is entered twice under two types, so an action its own
                    // type lists wins over one of the same name on the named type.
                    candidates.emplace_back(exact, component.get());
                }
                candidates.emplace_back(named, component.get());
                // Only the first live component of the named type is considered, even when a later
                // one would offer the action.
                break;
            }
        }
        if (candidates.empty()) {
            Problem("'" + std::string(path) + "' has no " + named->Name() + " component");
            return nullptr;
        }
    } else {
        // The object comes first, so its own action hides a component's action of the same name;
        // naming the component in the target reaches the latter.
        candidates.emplace_back(&registry_.SceneObjectType(), object);
        for (const auto& component : object->Components()) {
            // Components whose type is not registered have no actions to offer and are passed
            // over.
            if (const TypeInfo* exact = registry_.FindFor(*component); exact && IsLive(*component)) {
                candidates.emplace_back(exact, component.get());
            }
        }
    }
    // The first candidate that knows the action settles the matter: if the argument does not suit
    // it, binding fails without trying the others.
    for (const auto& [type, instance] : candidates) {
        const ActionInfo* found = type->FindAction(action);
        if (!found) {
            continue;
        }
        if (found->takesArgument && !argument) {
            Problem("the action " + found->name + " needs an argument");
            return nullptr;
        }
        if (!found->takesArgument && argument) {
            Problem("the action " + found->name + " takes no argument");
            return nullptr;
        }
        auto at = EnterField("argument");
        // Binding reports a bad argument through this context, so a longer problem list afterwards
        // is the sign of failure, and the call is then dropped.
        const std::size_t before = problems_.size();
        // The cast gives the action a pointer to the type it was registered for, not to the common
        // base.
        std::function<void()> call = found->bind(type->Cast(*instance), argument, *this);
        return problems_.size() == before ? call : nullptr;
    }
    std::vector<std::string> available;
    for (const auto& [type, instance] : candidates) {
        for (const ActionInfo& known : type->Actions()) {
            // One component can stand in the list under two types, so names already collected are
            // skipped.
            if (std::find(available.begin(), available.end(), known.name) == available.end()) {
                available.push_back(known.name);
            }
        }
    }
    Problem("'" + std::string(target) + "' has no action '" + std::string(action) + "'" +
            DidYouMean(action, available) + "; it offers " + ListNames(available));
    return nullptr;
}

} // namespace Engine::Content
