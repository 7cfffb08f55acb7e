// A linked GLSL ES 3.00 program with its uniform locations looked up once.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace kv::gl {

class ShaderProgram {
  public:
    // Compiles and links; throws std::runtime_error with the compiler's log and `name`.
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { glUseProgram(program_); }
    // -1 for a uniform the compiler dropped (unused), which GL ignores.
    GLint uniform(const char* name);

  private:
    GLuint program_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace kv::gl
