# The libraries of the web build, under the same target names the desktop's packages give:
# those scripts/web-deps built from Debian's sources (KORVANE_WEB_DEPS), emscripten's own OpenAL,
# and the header-only ones of the host's Debian packages. Those headers are seen through a folder
# of links of their own, so that no other host header reaches the browser's code.
set(KORVANE_WEB_DEPS "" CACHE PATH "The libraries scripts/web-deps built (its include/ and lib/)")
if(NOT EXISTS "${KORVANE_WEB_DEPS}/complete")
  message(FATAL_ERROR "KORVANE_WEB_DEPS (\"${KORVANE_WEB_DEPS}\") is not a folder scripts/web-deps "
                      "finished; build with scripts/web-build")
endif()

set(web_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_host_headers})
foreach(folder nlohmann toml++ CLI glm fmt spdlog)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_host_headers}/${folder} SYMBOLIC)
endforeach()
file(CREATE_LINK /usr/include/stb/stb_image_write.h ${web_host_headers}/stb_image_write.h SYMBOLIC)

# The standard library's missing pieces (web/compat/) come before its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

function(korvane_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES;DEFINITIONS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDES})
  target_link_libraries(${name} INTERFACE ${arg_LIBRARIES})
  target_compile_definitions(${name} INTERFACE ${arg_DEFINITIONS})
  target_link_options(${name} INTERFACE ${arg_OPTIONS})
endfunction()

set(deps ${KORVANE_WEB_DEPS})
korvane_web_library(SDL2::SDL2 INCLUDES ${deps}/include/SDL2 LIBRARIES ${deps}/lib/libSDL2.a)
korvane_web_library(OpenAL::OpenAL OPTIONS -lopenal)
korvane_web_library(SQLite::SQLite3 INCLUDES ${deps}/include LIBRARIES ${deps}/lib/libsqlite3.a)
korvane_web_library(PkgConfig::PNG INCLUDES ${deps}/include
                    LIBRARIES ${deps}/lib/libpng16.a ${deps}/lib/libz.a)
korvane_web_library(PkgConfig::FREETYPE INCLUDES ${deps}/include/freetype2
                    LIBRARIES ${deps}/lib/libfreetype.a ${deps}/lib/libz.a)
set(BULLET_INCLUDE_DIRS ${deps}/include/bullet)
set(BULLET_LIBRARIES ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a
                     ${deps}/lib/libLinearMath.a)
# WebGL 2 (OpenGL ES 3.0) in the place of the desktop's GL loader (web/compat/epoxy/gl.h).
korvane_web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(korvane_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/compat/stb_image_write.c)
target_include_directories(korvane_web_stb SYSTEM PUBLIC ${web_host_headers})
korvane_web_library(PkgConfig::STB INCLUDES ${web_host_headers} LIBRARIES korvane_web_stb)
korvane_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_host_headers})
korvane_web_library(tomlplusplus::tomlplusplus INCLUDES ${web_host_headers})
korvane_web_library(CLI11::CLI11 INCLUDES ${web_host_headers})
korvane_web_library(fmt::fmt INCLUDES ${web_host_headers} DEFINITIONS FMT_HEADER_ONLY)
korvane_web_library(spdlog::spdlog INCLUDES ${web_host_headers} DEFINITIONS SPDLOG_FMT_EXTERNAL
                    LIBRARIES fmt::fmt)
find_package(Threads REQUIRED)

# Every object shares the threads' memory and throws WebAssembly's own exceptions.
add_compile_options(-pthread -fwasm-exceptions)
add_link_options(-pthread -fwasm-exceptions)
