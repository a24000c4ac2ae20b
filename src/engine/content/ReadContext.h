// ReadContext: the state of one pass that reads authored JSON values into C++ fields. It knows
// where the values come from (file, object path and the field path it is inside of, so that every
// problem is located), which registry describes the types, which content database asset paths are
// looked up in, and which hierarchy object paths are resolved against (none for data assets, which
// cannot refer to scene objects).
//
// Problems are appended to a caller's list; reading goes on after a problem (the field keeps the
// value it had), so one pass reports everything that is wrong.
//
// Partial reads apply overrides: members absent from the JSON keep their current values and required
// fields are not checked. List elements are always read as whole values.
#pragma once

#include "engine/content/ContentProblem.h"
#include "engine/content/JsonText.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {
class Object;
class Asset;
class SceneObject;
} // namespace Engine

namespace Engine::Content {

class ContentDatabase;
class HierarchyScope;
class TypeInfo;
class TypeRegistry;

// What an object reference field asks for.
struct ObjectTarget {
    const std::type_info& type;
    // The scene object itself rather than one of its components.
    bool sceneObject = false;
    // Whether a component (or the object) fits the field's C++ type.
    bool (*accepts)(Object& candidate) = nullptr;
};

class ReadContext {
public:
    ReadContext(const TypeRegistry& registry, const ContentDatabase* content,
                std::vector<ContentProblem>& problems);
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const TypeRegistry& Registry() const { return registry_; }
    const ContentDatabase* Content() const { return content_; }

    void SetLocation(std::string file, std::string objectPath);
    // The fields of a component of object: the location names the object's path in hierarchy and the
    // component's type, worked out only if a problem is recorded (a run-time instance reads the fields
    // of every component and rarely has one).
    void SetLocation(const std::string& file, const HierarchyScope& hierarchy, const SceneObject& object,
                     const std::string& componentType);
    const std::string& File() const { return file_; }
    void SetScope(const HierarchyScope* scope) { scope_ = scope; }

    // Extends the field path while a member or a list element is read.
    class FieldGuard {
    public:
        FieldGuard(ReadContext& context, std::size_t restore) : context_(&context), restore_(restore) {}
        FieldGuard(const FieldGuard&) = delete;
        FieldGuard& operator=(const FieldGuard&) = delete;
        ~FieldGuard() { context_->fieldPath_.resize(restore_); }

    private:
        ReadContext* context_;
        std::size_t restore_;
    };
    [[nodiscard]] FieldGuard EnterField(std::string_view name);
    [[nodiscard]] FieldGuard EnterIndex(std::size_t index);
    const std::string& FieldPath() const { return fieldPath_; }

    class PartialGuard {
    public:
        PartialGuard(ReadContext& context, bool restore) : context_(&context), restore_(restore) {}
        PartialGuard(const PartialGuard&) = delete;
        PartialGuard& operator=(const PartialGuard&) = delete;
        ~PartialGuard() { context_->partial_ = restore_; }

    private:
        ReadContext* context_;
        bool restore_;
    };
    [[nodiscard]] PartialGuard SetPartial(bool partial);
    bool Partial() const { return partial_; }

    // Records a problem at the current location.
    void Problem(std::string message);
    // "expected <expected>, got <what value is>".
    void Mismatch(std::string_view expected, const Json& got);

    // Reads the members of a JSON object into target, an object of the described type. Members named
    // in reserved are the caller's; any other member the type does not describe is a problem.
    void ReadFields(const Json& json, void* target, const TypeInfo& type,
                    std::initializer_list<std::string_view> reserved = {});

    // Helpers of the value codecs; each records its own problems and returns false on one.
    void ReadStruct(const Json& json, void* target, const std::type_info& type);
    bool ReadInteger(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& value);
    bool ReadNumber(const Json& json, double& value);
    bool ReadEnum(const Json& json, const std::type_info& type, std::int64_t& value);
    std::shared_ptr<Asset> FindAsset(std::string_view reference);
    void WrongAssetType(const std::type_info& expected, const Asset& got);
    Object* FindObject(std::string_view reference, const ObjectTarget& target);
    // Resolves an authored call: the target object (optionally "path:Type"), the action's full name
    // ("SetActive(bool)") and its argument. Null on a problem.
    std::function<void()> BindAction(std::string_view target, std::string_view action, const Json* argument);

private:
    const TypeRegistry& registry_;
    const ContentDatabase* content_;
    std::vector<ContentProblem>& problems_;
    const HierarchyScope* scope_ = nullptr;
    std::string file_;
    std::string objectPath_;
    // Set while objectPath_ is still to be worked out (the second SetLocation).
    const HierarchyScope* pathHierarchy_ = nullptr;
    const SceneObject* pathObject_ = nullptr;
    const std::string* pathComponentType_ = nullptr;
    std::string fieldPath_;
    bool partial_ = false;
};

} // namespace Engine::Content
