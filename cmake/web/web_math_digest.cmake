# The math digest (tools/math_digest/) as a node program beside the game's: korvane_math_digest.js,
# its .wasm within (node's fetch, which would fetch it, does not read files).
set_target_properties(korvane_math_digest PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVANE_WEB_OUTPUT}
                                                     SUFFIX .js)
target_link_options(korvane_math_digest PRIVATE -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1
                    -sSINGLE_FILE=1)
