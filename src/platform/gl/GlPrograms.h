// What the GL devices share: linking a program from GLSL ES 3.00 sources, the program of textured,
// vertex-coloured 2D triangles, interface textures, and buffer offsets for vertex attributes.
#pragma once

#include <cstddef>
#include <string>

namespace Larkspur::Platform::Gl {

// The linked program, or 0 with error set (prefixed by what, e.g. "interface ", to tell whose
// shader it was).
unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                     std::string& error);

// How many transforms the program below holds at once.
inline constexpr int ColoredTextureTransforms = 32;

// The program that draws textured, vertex-coloured 2D triangles (the interface, the developers'
// panel): attribute 0 the position (vec2), 1 the texture coordinate (vec2), 2 the colour (vec4), 3
// (an unsigned integer below ColoredTextureTransforms) which of the uniform array uTransforms (mat4)
// takes the vertex onto clip space, so that lists with transforms of their own are drawn in one
// call; uTexture is the texture unit. 0 with error set when it does not link.
unsigned LinkColoredTextureProgram(const char* what, std::string& error);

// A new texture bound to GL_TEXTURE_2D, sampled linearly and clamped at its edges.
unsigned MakeInterfaceTexture();

// A byte offset into the bound buffer, as glVertexAttribPointer takes it.
inline const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace Larkspur::Platform::Gl
