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
  -sENVIRONMENT=web,worker
  # The page (web/index.html) sets Module up and shows the game's end.
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=callMain
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/korvane/assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config/korvane.toml@/korvane/config/korvane.toml"
  # The data folder kept in IndexedDB (app/web_data_folder.h).
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/korvane-storage.js")
set_property(TARGET korvane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/manifest.json
                                                  ${CMAKE_SOURCE_DIR}/web/korvane-storage.js)
