# The rules' math: the few transcendental functions the game's rules use
# (sine, cosine, arc tangent), compiled from one portable C source, musl's
# math sources from Debian's `musl` source package, with the same
# floating-point settings for every platform and toolchain (gcc, mingw-w64,
# emcc), so that a recorded game replays bit for bit everywhere. The sources
# are fetched by tools/deps/fetch_source.sh into a cache beside the builds
# (never into the tree); src/core/rules_math/ holds the header they compile
# against, which renames every symbol. The game calls them through
# core/rules_math.h.
#
#   include(cmake/rules_math.cmake)
#   sirelle_rules_math_library(TARGET)   # a static library TARGET
#
# SIRELLE_RULES_MATH_SOURCES and SIRELLE_RULES_MATH_OPTIONS are there for a
# toolchain that builds it another way.

set(SIRELLE_DEPS_SOURCE_CACHE "${CMAKE_SOURCE_DIR}/build/deps-src" CACHE PATH
    "Where Debian source packages the build compiles from are fetched and unpacked")

# Fetches (once) a Debian source package into the cache; OUT_VAR names its folder.
function(sirelle_fetch_source package out_var)
  if(NOT EXISTS "${SIRELLE_DEPS_SOURCE_CACHE}/${package}/.complete")
    message(STATUS "Fetching the Debian source package ${package}")
  endif()
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/tools/deps/fetch_source.sh ${SIRELLE_DEPS_SOURCE_CACHE} ${package}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Cannot fetch the Debian source package ${package}:\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

sirelle_fetch_source(musl SIRELLE_MUSL_SOURCE_DIR)

set(SIRELLE_RULES_MATH_SOURCES "")
foreach(name sin cos atan __sin __cos __rem_pio2 __rem_pio2_large floor scalbn)
  list(APPEND SIRELLE_RULES_MATH_SOURCES "${SIRELLE_MUSL_SOURCE_DIR}/src/math/${name}.c")
endforeach()

# No contraction into fused multiply-adds, no fast-math, no builtins; doubles
# in SSE2 registers on x86 (never the x87 unit); the same optimisation in
# every build type.
set(SIRELLE_RULES_MATH_OPTIONS -std=c99 -O2 -ffp-contract=off -fno-fast-math -fno-builtin
    -fno-strict-aliasing -w)
# (WebAssembly has IEEE doubles of its own; emscripten names its processor x86.)
if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86|x86)$")
  list(APPEND SIRELLE_RULES_MATH_OPTIONS -msse2 -mfpmath=sse)
endif()

function(sirelle_rules_math_library target)
  add_library(${target} STATIC ${SIRELLE_RULES_MATH_SOURCES})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  set_source_files_properties(${SIRELLE_RULES_MATH_SOURCES} PROPERTIES LANGUAGE C)
  # Only its own header folder, searched before the system's: <math.h> in
  # these sources is ours too.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/core/rules_math
                             ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${SIRELLE_RULES_MATH_OPTIONS})
  # A dependency's code: not instrumented by the sanitized or fuzzing builds.
  if(SIRELLE_SANITIZE OR SIRELLE_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
