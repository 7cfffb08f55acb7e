# How the project's libraries are declared. Each is an OBJECT library, so the
# self-registering component types are never dropped by the linker.

# korvane_library(<target> <folder> [RECURSE] [EXCLUDE <file>...])
# The sources of one folder under src/ (its subfolders too with RECURSE), the
# project's warnings, and src/ as the include root. Called again for the same
# target, it adds another folder.
function(korvane_library target folder)
  cmake_parse_arguments(arg "RECURSE" "" "EXCLUDE" ${ARGN})
  if(arg_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  endif()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${folder}/${file})
  endforeach()
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${sources})
  else()
    add_library(${target} OBJECT ${sources})
    target_compile_options(${target} PRIVATE ${KORVANE_WARNINGS})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    add_dependencies(${target} korvane_layers)
  endif()
endfunction()

# korvane_backend(<name> [USES <other backend>...] [PRIVATE <third-party>...])
# A backend: the folder holding the calling CMakeLists.txt becomes the target
# korvane_<name>, built on the engine core. Third-party libraries stay private
# to it, so nothing built on the core can reach them.
function(korvane_backend name)
  cmake_parse_arguments(arg "" "" "USES;PRIVATE" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  korvane_library(korvane_${name} ${folder})
  target_link_libraries(korvane_${name} PUBLIC korvane_core)
  foreach(other ${arg_USES})
    target_link_libraries(korvane_${name} PUBLIC korvane_${other})
  endforeach()
  if(arg_PRIVATE)
    target_link_libraries(korvane_${name} PRIVATE ${arg_PRIVATE})
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVANE_BACKENDS korvane_${name})
endfunction()
