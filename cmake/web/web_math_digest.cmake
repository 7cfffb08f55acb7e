# The math digest (tools/math_digest/) as a node program beside the game's: korvane_math_digest.js.
set_target_properties(korvane_math_digest PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVANE_WEB_OUTPUT}
                                                     SUFFIX .js)
target_link_options(korvane_math_digest PRIVATE -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1)
