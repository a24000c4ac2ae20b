// ValueCodec<T>: how an authored JSON value is read into a C++ field of type T. One codec per kind of
// field, chosen at compile time from the member's type:
//
//   bool                      true / false
//   integers                  a whole number in the type's range (5 and 5.0 are both 5)
//   float, double             a number
//   std::string               a string
//   enum class E              a member name ("Floor") or its integer value (3); E is registered
//                             with TypeRegistry::AddEnum
//   glm::vec2, glm::vec3      [x, y] / [x, y, z]
//   glm::quat                 Euler angles in degrees [x, y, z] (the Transform convention)
//   glm::vec4                 a colour: [r, g, b, a] (or [r, g, b]) from 0 to 1, or "#rrggbb[aa]"
//   std::vector<T>            a list of T (the whole list is replaced)
//   std::shared_ptr<T>        an asset reference: "data/curves/desk-cost.json" or
//                             "data/products.json#ProductData_<guid>"; the asset must be a T
//   Engine::Ref<T>            an object reference in the same scene or template: "Market/Bakery" for a
//                             SceneObject, "Market/Bakery/Desk 1" or "Market/Bakery/Desk 1:CashDesk"
//                             for a component T (without a type, the object's first component that is a T)
//   CallbackList              a list of {"target", "action", "argument"} (see CallbackList.h)
//   any other class           a plain struct registered with TypeRegistry::AddStruct; members absent
//                             from the JSON keep their default values
//
// null (and "" for references) clears a reference. Each codec reports what it expected and what it
// got; a value that cannot be read leaves the field as it was.
#pragma once

#include "engine/content/CallbackList.h"
#include "engine/content/JsonText.h"
#include "engine/content/ReadContext.h"
#include "engine/core/MemoCast.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {
class Asset;
class Component;
class SceneObject;
} // namespace Engine

namespace Engine::Content {

using TypeDependencies = std::vector<const std::type_info*>;

// Plain structs: any class type not matched by a specialisation below.
template <class T> struct ValueCodec {
    static_assert(!std::is_pointer_v<T>, "A field cannot be a raw pointer: use Engine::Ref<T> for scene "
                                         "objects and components, std::shared_ptr<T> for assets");
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "A field must be a supported value type or a default-constructible struct");
    static void Read(const Json& json, T& value, ReadContext& context) {
        context.ReadStruct(json, &value, typeid(T));
    }
    static std::string Signature() { return UnqualifiedTypeName<T>(); }
    static void Dependencies(TypeDependencies& out) { out.push_back(&typeid(T)); }
};

template <> struct ValueCodec<bool> {
    static void Read(const Json& json, bool& value, ReadContext& context);
    static std::string Signature() { return "bool"; }
    static void Dependencies(TypeDependencies&) {}
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ValueCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& context) {
        constexpr std::int64_t min = static_cast<std::int64_t>(std::numeric_limits<T>::min());
        constexpr std::int64_t max = std::numeric_limits<T>::max() > std::numeric_limits<std::int64_t>::max()
                                         ? std::numeric_limits<std::int64_t>::max()
                                         : static_cast<std::int64_t>(std::numeric_limits<T>::max());
        std::int64_t read = 0;
        if (context.ReadInteger(json, min, max, read)) {
            value = static_cast<T>(read);
        }
    }
    static std::string Signature() { return "int"; }
    static void Dependencies(TypeDependencies&) {}
};

template <class T>
requires std::is_floating_point_v<T>
struct ValueCodec<T> {
    static void Read(const Json& json, T& value, ReadContext& context) {
        double read = 0;
        if (!context.ReadNumber(json, read)) {
            return;
        }
        if constexpr (sizeof(T) < sizeof(double)) {
            if (read > std::numeric_limits<T>::max() || read < std::numeric_limits<T>::lowest()) {
                context.Problem(JsonPreview(json) + " is out of range for a float");
                return;
            }
        }
        value = static_cast<T>(read);
    }
    static std::string Signature() { return sizeof(T) < sizeof(double) ? "float" : "double"; }
    static void Dependencies(TypeDependencies&) {}
};

template <> struct ValueCodec<std::string> {
    static void Read(const Json& json, std::string& value, ReadContext& context);
    static std::string Signature() { return "string"; }
    static void Dependencies(TypeDependencies&) {}
};

template <class E>
requires std::is_enum_v<E>
struct ValueCodec<E> {
    static void Read(const Json& json, E& value, ReadContext& context) {
        std::int64_t read = 0;
        if (context.ReadEnum(json, typeid(E), read)) {
            value = static_cast<E>(static_cast<std::underlying_type_t<E>>(read));
        }
    }
    static std::string Signature() { return UnqualifiedTypeName<E>(); }
    static void Dependencies(TypeDependencies& out) { out.push_back(&typeid(E)); }
};

template <> struct ValueCodec<glm::vec2> {
    static void Read(const Json& json, glm::vec2& value, ReadContext& context);
    static std::string Signature() { return "vec2"; }
    static void Dependencies(TypeDependencies&) {}
};

template <> struct ValueCodec<glm::vec3> {
    static void Read(const Json& json, glm::vec3& value, ReadContext& context);
    static std::string Signature() { return "vec3"; }
    static void Dependencies(TypeDependencies&) {}
};

template <> struct ValueCodec<glm::quat> {
    static void Read(const Json& json, glm::quat& value, ReadContext& context);
    static std::string Signature() { return "rotation"; }
    static void Dependencies(TypeDependencies&) {}
};

template <> struct ValueCodec<glm::vec4> {
    static void Read(const Json& json, glm::vec4& value, ReadContext& context);
    static std::string Signature() { return "colour"; }
    static void Dependencies(TypeDependencies&) {}
};

template <> struct ValueCodec<CallbackList> {
    static void Read(const Json& json, CallbackList& value, ReadContext& context);
    static std::string Signature() { return "callbacks"; }
    static void Dependencies(TypeDependencies&) {}
};

template <class T> struct ValueCodec<std::vector<T>> {
    static void Read(const Json& json, std::vector<T>& value, ReadContext& context) {
        if (!json.is_array()) {
            context.Mismatch("a list", json);
            return;
        }
        auto whole = context.SetPartial(false);
        std::vector<T> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto at = context.EnterIndex(i);
            T element{};
            ValueCodec<T>::Read(json[i], element, context);
            read.push_back(std::move(element));
        }
        value = std::move(read);
    }
    static std::string Signature() { return "list"; }
    static void Dependencies(TypeDependencies& out) { ValueCodec<T>::Dependencies(out); }
};

template <class T> struct ValueCodec<std::shared_ptr<T>> {
    static_assert(std::is_polymorphic_v<T>, "An asset reference names an Asset type or an interface of one");
    static void Read(const Json& json, std::shared_ptr<T>& value, ReadContext& context) {
        if (json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty())) {
            value.reset();
            return;
        }
        if (!json.is_string()) {
            context.Mismatch("an asset path", json);
            return;
        }
        std::shared_ptr<Asset> asset = context.FindAsset(json.get_ref<const std::string&>());
        if (!asset) {
            return;
        }
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            context.WrongAssetType(typeid(T), *asset);
            return;
        }
        value = std::move(typed);
    }
    static std::string Signature() { return "asset"; }
    static void Dependencies(TypeDependencies&) {}
};

template <class T> struct ValueCodec<Ref<T>> {
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "An object reference names SceneObject or a Component type");
    static void Read(const Json& json, Ref<T>& value, ReadContext& context) {
        if (json.is_null() || (json.is_string() && json.get_ref<const std::string&>().empty())) {
            value.Reset();
            return;
        }
        if (!json.is_string()) {
            context.Mismatch("an object path", json);
            return;
        }
        const ObjectTarget target{typeid(T), std::is_same_v<T, SceneObject>,
                                  [](Object& candidate) { return MemoCast<T>(&candidate) != nullptr; }};
        if (Object* found = context.FindObject(json.get_ref<const std::string&>(), target)) {
            value = Ref<T>(MemoCast<T>(found));
        }
    }
    static std::string Signature() { return "object"; }
    static void Dependencies(TypeDependencies&) {}
};

} // namespace Engine::Content
