/*
 * Names the fields that authored content can set on the value assets and on the variables that use
 * them. The concrete asset types add no fields of their own: each hands over to its base, which
 * describes the one authored value.
 */
#include "game/foundation/ReferenceVariables.h"

#include "engine/content/TypeDescription.h"

namespace Orlo::Modules::ReferenceVariables {

template <class T>
void BaseVariableReference<T>::Describe(Engine::Content::TypeDescription<BaseVariableReference>& d) {
    // runtimeValue is left out, since OnAfterLoad overwrites it with the initial value anyway.
    d.Field("initialValue", &BaseVariableReference::initialValue);
}

void DoubleReference::Describe(Engine::Content::TypeDescription<DoubleReference>& d) {
    d.Base<BaseVariableReference<double>>();
}
void FloatReference::Describe(Engine::Content::TypeDescription<FloatReference>& d) {
    d.Base<BaseVariableReference<float>>();
}
void IntReference::Describe(Engine::Content::TypeDescription<IntReference>& d) {
    d.Base<BaseVariableReference<int>>();
}
void StringReference::Describe(Engine::Content::TypeDescription<StringReference>& d) {
    d.Base<BaseVariableReference<std::string>>();
}

template <class TReference, class T>
void Variable<TReference, T>::Describe(Engine::Content::TypeDescription<Variable>& d) {
    d.Field("isReferenced", &Variable::isReferenced);
    d.Field("refValue", &Variable::refValue);
    d.Field("value", &Variable::value);
}

// The template's Describe is defined in this file, so other files can link only to the variables
// instantiated here.
template class Variable<DoubleReference, double>;
template class Variable<FloatReference, float>;
template class Variable<IntReference, int>;
template class Variable<StringReference, std::string>;

} // namespace Orlo::Modules::ReferenceVariables
