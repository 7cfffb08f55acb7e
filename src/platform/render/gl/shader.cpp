/*
 * Builds a GL program from two source strings: compile() turns each into a shader object, the
 * constructor links the pair, and the program id then lives until the destructor. A failed compile
 * or link throws with the driver's log, so a constructed object holds a linked program. uniform()
 * fills a name-to-location map as names are first asked for.
 */
#include "platform/render/gl/shader.h"

#include <stdexcept>
#include <string>

namespace kv::gl {

namespace {

GLuint compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const char* vertexSource,
                             const char* fragmentSource) {
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The linked program no longer needs the stage objects. While still attached they are only
    // flagged for deletion here and go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + name + " does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(program_);
}

GLint ShaderProgram::uniform(const char* name) {
    if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A location of -1 is stored too, so a dropped uniform costs one GL query, not one per call.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace kv::gl
