// Reference variables: an authored value that is either a constant typed in place or a shared
// value asset. Writing through a referenced variable changes the value for every holder of the
// same asset, for the rest of the run; every run starts again from the asset's initial value.
#pragma once

#include "engine/content/Asset.h"

#include <memory>
#include <string>

namespace Orlo::Modules::ReferenceVariables {

template <class T> class BaseVariableReference : public Engine::Asset {
public:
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
    std::string_view TypeName() const override { return "DoubleReference"; }
};
class FloatReference final : public BaseVariableReference<float> {
public:
    std::string_view TypeName() const override { return "FloatReference"; }
};
class IntReference final : public BaseVariableReference<int> {
public:
    std::string_view TypeName() const override { return "IntReference"; }
};
class StringReference final : public BaseVariableReference<std::string> {
public:
    std::string_view TypeName() const override { return "StringReference"; }
};

// Common base, so that tools can treat every variable alike.
class BaseVariable {};

template <class TReference, class T> class Variable : public BaseVariable {
public:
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
