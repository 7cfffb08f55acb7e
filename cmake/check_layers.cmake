# Who may include whom in src/, checked before anything is compiled:
#
#   app      src/app/ and its subfolders   anything but backends, which only
#                                          app/platform_setup.cpp chooses
#   game     src/<subsystem>/              the engine core and game headers
#   engine   src/platform/engine/          the engine core
#   core     src/platform/<part>/*         the engine core
#   backend  src/platform/<part>/<name>/   the engine core, its own folder and
#                                          the backends it is declared to use
#
# Run as: cmake -DSOURCE_DIR=<repo> -DOUTPUT=<file> -P check_layers.cmake
# OUTPUT receives the include graph between layers (how many includes each way).
cmake_minimum_required(VERSION 3.25)

# Backends that build on another backend (the window draws with GL, the simulated analytics keep
# their database with the store's SQLite handles).
set(uses_platform/window/sdl platform/render/gl)
set(uses_platform/services/sim platform/store/sqlite)

function(layer_of path out)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts depth)
  list(GET parts 0 top)
  if(top STREQUAL "app")
    set(layer app)
  elseif(NOT top STREQUAL "platform")
    set(layer game)
  else()
    list(GET parts 1 part)
    if(part STREQUAL "engine")
      set(layer engine)
    elseif(depth GREATER 3)
      list(GET parts 2 name)
      set(layer "backend platform/${part}/${name}")
    else()
      set(layer core)
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The one file of the app that chooses the backends and may name them.
set(backend_chooser app/platform_setup.cpp)

function(may_include file from to out)
  set(ok FALSE)
  if(from STREQUAL "app")
    if(NOT to MATCHES "^backend " OR "${file}" STREQUAL "${backend_chooser}")
      set(ok TRUE)
    endif()
  elseif(to STREQUAL "core")
    set(ok TRUE)
  elseif(from STREQUAL to AND NOT from STREQUAL "core")
    set(ok TRUE)
  elseif(from MATCHES "^backend (.*)$" AND to MATCHES "^backend (.*)$")
    string(REGEX REPLACE "^backend " "" from_folder "${from}")
    string(REGEX REPLACE "^backend " "" to_folder "${to}")
    if(to_folder IN_LIST uses_${from_folder})
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(allowed_app "backends from ${backend_chooser}")
set(allowed_game "the engine core (platform/<part>/<file>) and game headers")
set(allowed_engine "the engine core (platform/<part>/<file>)")
set(allowed_core "the engine core (platform/<part>/<file>)")
set(allowed_backend "the engine core, its own folder and the backends it is declared to use")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT files)
set(faults "")
set(pairs "")
foreach(file ${files})
  layer_of(${file} from)
  file(STRINGS ${SOURCE_DIR}/src/${file} includes REGEX "^#include \"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" included "${line}")
    if(NOT EXISTS ${SOURCE_DIR}/src/${included})
      string(APPEND faults "src/${file}: includes \"${included}\", which is not a path under src/\n")
      continue()
    endif()
    layer_of(${included} to)
    may_include(${file} "${from}" "${to}" ok)
    if(NOT ok)
      string(REGEX REPLACE " .*" "" from_kind "${from}")
      string(APPEND faults "src/${file}: includes \"${included}\" (${to}); ${from} code may include ${allowed_${from_kind}} only\n")
    endif()
    string(REGEX REPLACE "^backend .*" "backend" from_kind "${from}")
    string(REGEX REPLACE "^backend .*" "backend" to_kind "${to}")
    string(REPLACE "platform/engine" "engine" to_kind "${to_kind}")
    list(APPEND pairs "${from_kind} -> ${to_kind}")
  endforeach()
endforeach()

if(faults)
  # Printed as they are, one fault a line (message() would wrap them).
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${faults}")
  message(FATAL_ERROR "includes above cross the engine's layers the wrong way "
                      "(docs/architecture.md says who may include whom)")
endif()

list(SORT pairs)
set(graph "# includes between layers of src/ (from -> to: count)\n")
set(previous "")
set(count 0)
foreach(pair ${pairs} "")
  if(NOT pair STREQUAL previous AND NOT previous STREQUAL "")
    string(APPEND graph "${previous}: ${count}\n")
    set(count 0)
  endif()
  set(previous "${pair}")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUTPUT} "${graph}")
