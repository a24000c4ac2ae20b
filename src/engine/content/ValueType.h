// ValueType: the type-erased face of a ValueCodec, stored in each field's description so that the
// loader can read any field through one interface. There is one immutable, stateless ValueType per
// C++ field type (ValueTypeOf<T>()); they hold no game state, so sharing them between registries and
// Worlds is safe.
#pragma once

#include "engine/content/ValueCodec.h"

#include <string>

namespace Engine::Content {

class ValueType {
public:
    virtual ~ValueType() = default;
    // value points at a T.
    virtual void Read(const Json& json, void* value, ReadContext& context) const = 0;
    // The argument kind shown in action names: "bool", "int", "asset", ...
    virtual std::string Signature() const = 0;
    // The structs and enums this type needs registered.
    virtual void CollectDependencies(TypeDependencies& out) const = 0;
};

template <class T> class TypedValueType final : public ValueType {
public:
    void Read(const Json& json, void* value, ReadContext& context) const override {
        ValueCodec<T>::Read(json, *static_cast<T*>(value), context);
    }
    std::string Signature() const override { return ValueCodec<T>::Signature(); }
    void CollectDependencies(TypeDependencies& out) const override { ValueCodec<T>::Dependencies(out); }
};

template <class T> const ValueType& ValueTypeOf() {
    static const TypedValueType<T> type;
    return type;
}

} // namespace Engine::Content
