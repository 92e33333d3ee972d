# The web build of the game, compiled to WebAssembly with emscripten
# (emcmake; tools/web/build.sh drives it). Everything above the platform is
# the same code as on Linux; the platform is the browser's own (the page's
# canvas, Web Audio, a synthesizer in the page), and the data is the native
# build's archive, put into the page's file system by the page.
#
# SIRELLE_WEB_ZLIB_DIR holds libz.a and include/, built with emcc from
# Debian's zlib source package.
set(SIRELLE_WEB_ZLIB_DIR "" CACHE PATH "zlib built with emcc (libz.a and include/)")
if(NOT EXISTS "${SIRELLE_WEB_ZLIB_DIR}/libz.a")
  message(FATAL_ERROR "SIRELLE_WEB_ZLIB_DIR must hold zlib built with emcc (tools/web/build.sh)")
endif()
add_library(sirelle_web_zlib STATIC IMPORTED)
set_target_properties(sirelle_web_zlib PROPERTIES
  IMPORTED_LOCATION ${SIRELLE_WEB_ZLIB_DIR}/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${SIRELLE_WEB_ZLIB_DIR}/include)

# No threads (a plain static host cannot send the headers shared memory
# needs): a read-ahead that finds no thread reads on demand, as it does
# anywhere a thread cannot be had, so exceptions are caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_library(Threads::Threads INTERFACE IMPORTED)

include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
sirelle_layers()
target_link_libraries(sirelle_layer_data PRIVATE sirelle_web_zlib)
# The machine's files: emscripten's POSIX calls on the page's in-memory file
# system (the page keeps the player's files in the browser's storage); big
# buffers as plain memory.
add_library(sirelle_system_web STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/posix/posix_storage.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/web/web_pages.cpp)
target_include_directories(sirelle_system_web PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_dependencies(sirelle_system_web sirelle_layer_check)
target_link_libraries(sirelle_layer_platform PUBLIC sirelle_system_web)
include(${CMAKE_SOURCE_DIR}/cmake/platforms/web.cmake)

# The page is the game's home: no folders to settle.
add_executable(sirelle src/app/web/main.cpp)
target_link_libraries(sirelle PRIVATE sirelle_game sirelle_platform_web)
target_compile_definitions(sirelle PRIVATE SIRELLE_VERSION="${PROJECT_VERSION}")
# sirelle.js and sirelle.wasm, loaded by the page as SirelleGame(): the
# blocking screen loops yield to the browser while they wait (ASYNCIFY).
target_link_options(sirelle PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=SirelleGame
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0)

# The headless runner in WebAssembly, for bench/web.sh only (never part of the
# site): the same frames in the same engine as the page, run by node on the
# real file system. It never waits, so it needs no ASYNCIFY: its frames are
# the game's work alone.
include(${CMAKE_SOURCE_DIR}/cmake/platforms/headless.cmake)
file(GLOB SIRELLE_SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/*.cpp)
list(REMOVE_ITEM SIRELLE_SIM_SOURCES ${CMAKE_SOURCE_DIR}/tools/sim/main.cpp)
add_library(sirelle_sim STATIC EXCLUDE_FROM_ALL ${SIRELLE_SIM_SOURCES})
target_include_directories(sirelle_sim PUBLIC ${CMAKE_SOURCE_DIR}/tools/sim)
target_link_libraries(sirelle_sim PUBLIC sirelle_game sirelle_platform_headless sirelle_web_zlib)
add_executable(sirelle-sim EXCLUDE_FROM_ALL tools/sim/main.cpp)
target_link_libraries(sirelle-sim PRIVATE sirelle_sim)
target_compile_definitions(sirelle-sim PRIVATE SIRELLE_DATA_DIR=".")
target_link_options(sirelle-sim PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=1)

# The rules' math over the arguments the game uses, in WebAssembly under node
# (tests/web/tests.cmake holds its bits to tests/rules_math_table.txt, the
# Linux build's).
add_executable(sirelle-rules-math EXCLUDE_FROM_ALL tools/rules_math/check_main.cpp)
target_include_directories(sirelle-rules-math PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(sirelle-rules-math PRIVATE sirelle_rules_math)
target_link_options(sirelle-rules-math PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
                    -sEXIT_RUNTIME=1)
