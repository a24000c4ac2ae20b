// Declares TypeDescription<T> for the header of an authored type, which declares its static Describe
// there and defines it in its .cpp (which includes engine/content/TypeDescription.h).
#pragma once

namespace Engine::Content {

template <class T> class TypeDescription;

} // namespace Engine::Content
