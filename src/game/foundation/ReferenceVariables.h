// Reference variables: an authored value that is either a constant typed in place or a shared
// value asset. Writing through a referenced variable changes the value for every holder of the
// same asset, for the rest of the run; every run starts again from the asset's initial value.
#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeDescriptionFwd.h"

#include <memory>
#include <string>

namespace Orlo::Modules::ReferenceVariables {

// Describe is defined (in ReferenceVariables.cpp) for the value types below.
template <class T> class BaseVariableReference : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<BaseVariableReference>& d);

    T initialValue{};
    T runtimeValue{};

    const T& Value() const { return runtimeValue; }
    void SetValue(T value) { runtimeValue = std::move(value); }

    // Run-time writes never reach the authored asset: each load starts from the initial value.
    void OnAfterLoad() override { runtimeValue = initialValue; }
    void OnBeforeSave() override {}
};

class DoubleReference final : public BaseVariableReference<double> {
public:
    static void Describe(Engine::Content::TypeDescription<DoubleReference>& d);
    std::string_view TypeName() const override { return "DoubleReference"; }
};
class FloatReference final : public BaseVariableReference<float> {
public:
    static void Describe(Engine::Content::TypeDescription<FloatReference>& d);
    std::string_view TypeName() const override { return "FloatReference"; }
};
class IntReference final : public BaseVariableReference<int> {
public:
    static void Describe(Engine::Content::TypeDescription<IntReference>& d);
    std::string_view TypeName() const override { return "IntReference"; }
};
class StringReference final : public BaseVariableReference<std::string> {
public:
    static void Describe(Engine::Content::TypeDescription<StringReference>& d);
    std::string_view TypeName() const override { return "StringReference"; }
};

// Common base, so that tools can treat every variable alike.
class BaseVariable {};

// Describe is defined (in ReferenceVariables.cpp) for the variables named below.
template <class TReference, class T> class Variable : public BaseVariable {
public:
    static void Describe(Engine::Content::TypeDescription<Variable>& d);

    bool isReferenced = false;
    std::shared_ptr<TReference> refValue;
    T value{};

    Variable() = default;
    explicit Variable(T constant) : value(std::move(constant)) {}

    // A referenced variable without its asset falls back to the constant rather than crashing.
    const T& Value() const { return isReferenced && refValue ? refValue->Value() : value; }
    void SetValue(T newValue) {
        if (isReferenced && refValue) {
            refValue->SetValue(std::move(newValue));
        } else {
            value = std::move(newValue);
        }
    }
};

using DoubleVariable = Variable<DoubleReference, double>;
using FloatVariable = Variable<FloatReference, float>;
using IntVariable = Variable<IntReference, int>;
using StringVariable = Variable<StringReference, std::string>;

} // namespace Orlo::Modules::ReferenceVariables
