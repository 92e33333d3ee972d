# The web back end (the browser, compiled with emscripten): the page's
# canvas, its input events, Web Audio voices, a General MIDI synthesizer in
# the page, in-page dialogs; the page's side is tools/web/site/page.js.
# Linked by the web entry point only.
add_library(sirelle_platform_web STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/web/web_platform.cpp)
target_link_libraries(sirelle_platform_web PUBLIC sirelle_layer_platform)
add_dependencies(sirelle_platform_web sirelle_layer_check)
