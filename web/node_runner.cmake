# The headless runner for node (make web-test plays the golden traces with
# it, web/tests/golden.test.js): the desktop's quillon-sim compiled with the
# page's settings, reading the content folder and scripts straight from the
# disk (NODERAWFS) and writing its trace to stdout; its exit status is the
# runner's. Written to build/web-cmake/node/quillon-sim.js (+ .wasm).
#
# The wasm is compiled synchronously from the file beside the script: this
# Emscripten would otherwise fetch() it, which node 18 and later offer but
# cannot do for a file path.
add_executable(quillon-sim apps/quillon-sim/main.cpp)
target_link_libraries(quillon-sim PRIVATE quillon_sim_arguments quillon_warnings)
set_target_properties(quillon-sim PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/node")
target_link_options(quillon-sim PRIVATE "-sENVIRONMENT=node" "-sNODERAWFS=1" "-sALLOW_MEMORY_GROWTH=1"
                                        "-sEXIT_RUNTIME=1" "-sWASM_ASYNC_COMPILATION=0")
