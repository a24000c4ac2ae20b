#include "platform/gl/GlPrograms.h"

#include <GLES3/gl3.h>

namespace Larkspur::Platform::Gl {
namespace {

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
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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

} // namespace Larkspur::Platform::Gl
