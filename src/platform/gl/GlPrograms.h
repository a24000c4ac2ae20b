// What the GL devices share: linking a program from GLSL ES 3.00 sources, and buffer offsets for
// vertex attributes.
#pragma once

#include <cstddef>
#include <string>

namespace Larkspur::Platform::Gl {

// The linked program, or 0 with error set (prefixed by what, e.g. "interface ", to tell whose
// shader it was).
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                     std::string& error);

// A byte offset into the bound buffer, as glVertexAttribPointer takes it.
inline const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace Larkspur::Platform::Gl
