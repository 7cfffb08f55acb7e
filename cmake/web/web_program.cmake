# The game as a page's program: korvane.js, korvane.wasm and korvane.data (the assets and the
# config, preloaded into the program's own files) in KORVANE_WEB_OUTPUT, beside web/'s page.
set(KORVANE_WEB_OUTPUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page and the program go")
set_target_properties(korvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVANE_WEB_OUTPUT} SUFFIX .js)
# The browser turns the frames (app/web_main.cpp), in the place of the desktop's loop.
set_property(TARGET korvane PROPERTY SOURCES ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp
                                            ${CMAKE_SOURCE_DIR}/src/app/web_data_folder.cpp)
target_link_options(korvane PRIVATE
  # A pool of threads made at start-up: a thread asked for later would start only once the
  # frame returns to the browser, too late for one the frame waits on (the sound device).
  -sPTHREAD_POOL_SIZE=4
  -sINITIAL_MEMORY=268435456 -sALLOW_MEMORY_GROWTH=1 -Wno-pthreads-mem-growth
  # node too: headless replays and scripts run there (tests/web/same_physics.test.js).
  -sENVIRONMENT=web,worker,node
  # The page (web/index.html) sets Module up and shows the game's end.
  -sEXIT_RUNTIME=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/korvane/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/fonts/*"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config/korvane.toml@/korvane/config/korvane.toml"
  # The data folder kept in IndexedDB (app/web_data_folder.h).
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/korvane-storage.js"
  # A folder of the machine in the program's files, for node (tests/web/node_game.js).
  -lnodefs.js -sEXPORTED_RUNTIME_METHODS=FS)

# The fonts go down with the glyphs the game's texts can use (its texts are ASCII; Latin-1 and
# the general punctuation besides), a tenth of their size: the same outlines, kerning and hints.
find_program(KORVANE_PYFTSUBSET pyftsubset REQUIRED)
file(GLOB web_fonts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/*.ttf)
set(web_font_dir ${CMAKE_BINARY_DIR}/web-fonts)
set(web_subset_fonts)
foreach(font ${web_fonts})
  get_filename_component(name ${font} NAME)
  add_custom_command(
    OUTPUT ${web_font_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_font_dir}
    COMMAND ${KORVANE_PYFTSUBSET} ${font} --unicodes=U+0020-007E,U+00A0-00FF,U+2000-206F,U+FFFD
            --layout-features=* --notdef-outline --output-file=${web_font_dir}/${name}
    DEPENDS ${font}
    COMMENT "Fonts for the web: ${name}")
  list(APPEND web_subset_fonts ${web_font_dir}/${name})
  target_link_options(korvane PRIVATE
    "SHELL:--preload-file ${web_font_dir}/${name}@/korvane/assets/fonts/${name}")
endforeach()
add_custom_target(korvane_web_fonts DEPENDS ${web_subset_fonts})
add_dependencies(korvane korvane_web_fonts)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${web_subset_fonts})
# korvane.data is made again when any of its files changes.
file(GLOB_RECURSE web_packed_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${web_packed_files}
                                                  ${CMAKE_SOURCE_DIR}/config/korvane.toml
                                                  ${CMAKE_SOURCE_DIR}/web/korvane-storage.js)
