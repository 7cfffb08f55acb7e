# Who may include whom in src/, checked before anything is compiled:
#
#   app      src/app/ and its subfolders   anything but backends, which only
#                                          app/platform_setup.cpp chooses
#   game     src/<subsystem>/              the engine core and game headers
#   engine   src/platform/engine/          the engine core
#   core     src/platform/<part>/*         the engine core: its own part and the parts
#                                          listed for it below
#   backend  src/platform/<part>/<name>/   the engine core, its own folder and
#                                          the backends it is declared to use
#
# Run as: cmake -DSOURCE_DIR=<repo> -DOUTPUT=<file> -P check_layers.cmake
# OUTPUT receives the include graph between layers and between the core's parts (how many
# includes each way).
cmake_minimum_required(VERSION 3.25)

# The core's parts, bottom up, each with the parts it may include besides itself. A part lists
# only parts before it, so the parts form no cycle; docs/architecture.md shows the same order.
set(core_parts core scene input store window services physics render audio ui)
set(core_part_core "")
set(core_part_scene core)
set(core_part_input core)
set(core_part_store core)
set(core_part_window core)
set(core_part_services core)
set(core_part_physics core scene)
set(core_part_render core scene)
set(core_part_audio core scene)
set(core_part_ui core input scene)

set(parts_below "")
foreach(part ${core_parts})
  foreach(used ${core_part_${part}})
    if(NOT used IN_LIST parts_below)
      message(FATAL_ERROR "core part ${part} is listed as including ${used}, which does not come "
                          "before it in core_parts: the parts are listed bottom up, so that they "
                          "form no cycle")
    endif()
  endforeach()
  list(APPEND parts_below ${part})
endforeach()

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

# The part of a core file (platform/<part>/<file>).
function(core_part_of path out)
  string(REPLACE "/" ";" parts "${path}")
  list(GET parts 1 part)
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

function(describe_core_part_rule part out)
  if(core_part_${part})
    list(JOIN core_part_${part} ", " listed)
    set(${out} "core part ${part} may include core parts ${listed} only" PARENT_SCOPE)
  else()
    set(${out} "core part ${part} may include no other core part" PARENT_SCOPE)
  endif()
endfunction()

set(allowed_app "backends from ${backend_chooser}")
set(allowed_game "the engine core (platform/<part>/<file>) and game headers")
set(allowed_engine "the engine core (platform/<part>/<file>)")
set(allowed_core "the engine core (platform/<part>/<file>) of its own part and the parts listed for it")
set(allowed_backend "the engine core, its own folder and the backends it is declared to use")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT files)
set(faults "")
set(pairs "")
set(part_pairs "")
foreach(file ${files})
  layer_of(${file} from)
  if(from STREQUAL "core")
    core_part_of(${file} from_part)
    if(NOT from_part IN_LIST core_parts)
      string(APPEND faults "src/${file}: is in core part ${from_part}, which is not in core_parts "
                           "(cmake/check_layers.cmake lists each part with the parts it may include)\n")
    endif()
  endif()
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
    elseif(from STREQUAL "core" AND to STREQUAL "core" AND from_part IN_LIST core_parts)
      core_part_of(${included} to_part)
      if(NOT to_part STREQUAL from_part)
        if(NOT to_part IN_LIST core_part_${from_part})
          describe_core_part_rule(${from_part} rule)
          string(APPEND faults "src/${file}: includes \"${included}\" (core part ${to_part}); ${rule}\n")
        endif()
        list(APPEND part_pairs "${from_part} -> ${to_part}")
      endif()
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

# Appends "from -> to: count" for each distinct pair, sorted.
function(append_counts pairs graph_var)
  set(graph "${${graph_var}}")
  list(SORT pairs)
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
  set(${graph_var} "${graph}" PARENT_SCOPE)
endfunction()

set(graph "# includes between layers of src/ (from -> to: count)\n")
append_counts("${pairs}" graph)
string(APPEND graph "# includes between the core's parts (from -> to: count)\n")
append_counts("${part_pairs}" graph)
file(WRITE ${OUTPUT} "${graph}")
