# The headless back end: the same contract without a machine (scripted
# messages, a virtual clock, recorded audio). The runner, the tests, the
# benchmarks and the fuzz targets link it; no shipped game does.
add_library(sirelle_platform_headless STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/headless/headless_platform.cpp)
target_link_libraries(sirelle_platform_headless PUBLIC sirelle_layer_platform)
add_dependencies(sirelle_platform_headless sirelle_layer_check)
