# Writes a C++ file defining each shader file's text as a constant of
# kv::gl::shaders (declared in shader_sources.h): name.vert becomes nameVertex,
# name.frag nameFragment and name.glsl (a piece of a stage) name; snake_case
# names turn camelCase.
#
# Run as: cmake -DSHADERS=<file;file...> -DOUTPUT=<file.cpp> -P embed_shaders.cmake
cmake_minimum_required(VERSION 3.25)

set(suffix_vert Vertex)
set(suffix_frag Fragment)
set(suffix_glsl "")

set(definitions "")
foreach(shader ${SHADERS})
  get_filename_component(file_name ${shader} NAME)
  get_filename_component(stem ${shader} NAME_WE)
  get_filename_component(extension ${shader} LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 extension)
  if(NOT DEFINED suffix_${extension})
    message(FATAL_ERROR "${shader}: a shader file ends in .vert, .frag or .glsl")
  endif()

  string(REPLACE "_" ";" words "${stem}")
  set(name "")
  foreach(word ${words})
    if(name STREQUAL "")
      set(name "${word}")
    else()
      string(SUBSTRING "${word}" 0 1 first)
      string(TOUPPER "${first}" first)
      string(SUBSTRING "${word}" 1 -1 rest)
      string(APPEND name "${first}${rest}")
    endif()
  endforeach()
  string(APPEND name "${suffix_${extension}}")

  file(READ ${shader} text)
  if(text MATCHES "\\)glsl\"")
    message(FATAL_ERROR "${shader}: contains )glsl\", which would end the embedded text")
  endif()
  string(APPEND definitions "\n// ${file_name}\nconst char* const ${name} = R\"glsl(${text})glsl\";\n")
endforeach()

file(WRITE ${OUTPUT} "// Made by embed_shaders.cmake from src/platform/render/gl/shaders/; edit those files.
#include \"platform/render/gl/shader_sources.h\"

namespace kv::gl::shaders {
${definitions}
}  // namespace kv::gl::shaders
")
