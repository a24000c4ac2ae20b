/*
 * Turns pairs of GLSL sources into linked programs and hands back bare GL names, with 0 meaning
 * failure. Each source goes through Compile, and LinkProgram joins the two shaders. The driver's
 * log for a failed step ends up in the caller's error string, and the GL objects made up to then
 * are deleted. The 2D program and the texture set-up build on this, and all of it needs a current
 * context.
 */
#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>

namespace Larkspur::Platform::Gl {
namespace {

// GLSL wants the version directive first, so the text starts right after the opening parenthesis.
// The transform index comes with each vertex, so one call can mix several transforms.
constexpr const char* ColoredTextureVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in uint aTransform;
uniform mat4 uTransforms[32];
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransforms[aTransform] * vec4(aPosition, 0.0, 1.0);
}
)";
static_assert(ColoredTextureTransforms == 32, "the array's size in the shader above");

constexpr const char* ColoredTextureFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Deletes the shader itself on failure, so a caller has nothing to release when it gets 0.
unsigned Compile(GLenum kind, const char* source, const char* what, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(what) + "shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned LinkProgram(const char* vertexSource, const char* fragmentSource, const char* what,
                     std::string& error) {
    const unsigned vertex = Compile(GL_VERTEX_SHADER, vertexSource, what, error);
    const unsigned fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, what, error) : 0;
    if (!vertex || !fragment) {
        // Either stage may have failed. GL ignores the name 0, so this is right for both cases.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string(what) + "program: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

unsigned LinkColoredTextureProgram(const char* what, std::string& error) {
    return LinkProgram(ColoredTextureVertexShader, ColoredTextureFragmentShader, what, error);
}

unsigned MakeInterfaceTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps, and a texture without them would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace Larkspur::Platform::Gl
