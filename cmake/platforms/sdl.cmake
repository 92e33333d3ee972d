# The SDL2 back end (Linux): window, messages, message boxes, clock,
# presenting and audio on SDL2 and SDL2_mixer. Linked by the Linux entry point
# and the tests, never by the game's layers.
add_library(sirelle_platform_sdl STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_events.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_platform.cpp)
target_link_libraries(sirelle_platform_sdl PUBLIC sirelle_layer_platform
                      PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
add_dependencies(sirelle_platform_sdl sirelle_layer_check)
