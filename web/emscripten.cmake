# Settings of the browser build (emcmake; see docs/web.md).
#
# The host's JSON library is header-only: its headers are reached through a
# folder that holds them alone, so that no other host header (the C library's
# above all) shadows the ones Emscripten brings.
set(QUILLON_WEB_NLOHMANN "/usr/include/nlohmann" CACHE PATH "The host's nlohmann/json headers")
if(NOT EXISTS "${QUILLON_WEB_NLOHMANN}/json.hpp")
  message(FATAL_ERROR "no nlohmann/json headers at ${QUILLON_WEB_NLOHMANN} (tools/setup.sh web installs them)")
endif()
set(QUILLON_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${QUILLON_WEB_INCLUDE}")
file(CREATE_LINK "${QUILLON_WEB_NLOHMANN}" "${QUILLON_WEB_INCLUDE}/nlohmann" SYMBOLIC)
add_library(quillon_web_json INTERFACE)
target_include_directories(quillon_web_json SYSTEM INTERFACE "${QUILLON_WEB_INCLUDE}")
add_library(nlohmann_json::nlohmann_json ALIAS quillon_web_json)
# CLI11, also header-only, reads the node runner's command line.
set(QUILLON_WEB_CLI11 "/usr/include/CLI" CACHE PATH "The host's CLI11 headers")
if(NOT EXISTS "${QUILLON_WEB_CLI11}/CLI.hpp")
  message(FATAL_ERROR "no CLI11 headers at ${QUILLON_WEB_CLI11} (tools/setup.sh web installs them)")
endif()
file(CREATE_LINK "${QUILLON_WEB_CLI11}" "${QUILLON_WEB_INCLUDE}/CLI" SYMBOLIC)
add_library(CLI11::CLI11 ALIAS quillon_web_json)

# Emscripten 3.1.6's C++ library has coroutines under <experimental/coroutine>
# only, and no floating-point <charconv>: web/compat fills both gaps.
include_directories(SYSTEM "${CMAKE_CURRENT_SOURCE_DIR}/web/compat")
# Its compiler also takes a coroutine that starts a fresh copy of itself for
# endless recursion.
target_compile_options(quillon_warnings INTERFACE -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)

# The download is most of a first launch: the smallest code, optimised
# across the whole program at the link (the registries' templates and the
# JSON library fold together there: 1,274,036 bytes of wasm became 1,196,374),
# and the allocator that is smallest.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto -sMALLOC=emmalloc)

# The game throws and catches (broken content, refused input): the browser's
# own exception handling is smaller and faster than the JavaScript emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
