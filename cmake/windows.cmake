# The Windows build of the game, cross-compiled with mingw-w64. Everything
# above the platform is the same code as on Linux; the platform is the Win32
# one, and the executable finds its data and settings beside itself.
#
# SIRELLE_WINDOWS_ICON names the .ico the native build's sirelle-icon wrote
# (tools/windows/build.sh passes it); without it the executable has no icon.
set(SIRELLE_WINDOWS_ICON "" CACHE FILEPATH "The game's icon (.ico) for the executable")

find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
sirelle_layers()
# No libdeflate for mingw-w64 in Debian: the archive inflates with zlib alone.
target_link_libraries(sirelle_layer_data PRIVATE ZLIB::ZLIB)
foreach(layer ${SIRELLE_LAYERS})
  target_compile_definitions(sirelle_layer_${layer} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX
                             _WIN32_WINNT=0x0601)
endforeach()
include(${CMAKE_SOURCE_DIR}/cmake/platforms/win32.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/apps.cmake)
# The machine's files and pages come with the platform layer.
target_link_libraries(sirelle_layer_platform PUBLIC sirelle_system_win32)

set(SIRELLE_ICON_LINE "")
if(SIRELLE_WINDOWS_ICON)
  set(SIRELLE_ICON_LINE "1 ICON \"${SIRELLE_WINDOWS_ICON}\"")
endif()
set(SIRELLE_MANIFEST ${CMAKE_SOURCE_DIR}/tools/windows/sirelle.manifest)
configure_file(${CMAKE_SOURCE_DIR}/tools/windows/sirelle.rc.in ${CMAKE_BINARY_DIR}/sirelle.rc
               @ONLY)

add_executable(sirelle WIN32 src/app/windows/win32_main.cpp ${CMAKE_BINARY_DIR}/sirelle.rc)
target_link_libraries(sirelle PRIVATE sirelle_game sirelle_platform_win32 sirelle_home_portable
                      winmm gdi32 user32 shell32)
target_compile_definitions(sirelle PRIVATE SIRELLE_VERSION="${PROJECT_VERSION}")
# No runtime DLLs beside the executable: libgcc, libstdc++ and winpthread are
# linked in.
target_link_options(sirelle PRIVATE -static -static-libgcc -static-libstdc++ -s)

# The rules' math over the arguments the game uses, for comparing this
# build's bits with the Linux build's (tests/windows/rules_math.sh).
add_executable(sirelle-rules-math tools/rules_math/check_main.cpp)
target_include_directories(sirelle-rules-math PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(sirelle-rules-math PRIVATE sirelle_rules_math)
target_link_options(sirelle-rules-math PRIVATE -static -static-libgcc -static-libstdc++ -s)
# The manifest is read by windres: a change to it remakes the resources.
set_source_files_properties(${CMAKE_BINARY_DIR}/sirelle.rc PROPERTIES OBJECT_DEPENDS
                            ${SIRELLE_MANIFEST})
