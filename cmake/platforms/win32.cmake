# The Win32 back end (Windows, cross-compiled with mingw-w64): a GDI window,
# window messages, message boxes, the multimedia timer and wave-out/MIDI
# audio. Linked by the Windows entry point only.
add_library(sirelle_platform_win32 STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_audio.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_platform.cpp)
target_link_libraries(sirelle_platform_win32 PUBLIC sirelle_layer_platform
                      PRIVATE winmm gdi32 user32 shell32)
add_dependencies(sirelle_platform_win32 sirelle_layer_check)

# The POSIX file calls the archive and the settings make, for Windows
# (win32_posix.h, force-included into those sources by cmake/windows.cmake).
add_library(sirelle_platform_win32_posix STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_posix.cpp)
target_compile_definitions(sirelle_platform_win32_posix PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0601)
# Its paths are UTF-8, handed to the wide calls.
target_link_libraries(sirelle_platform_win32_posix PUBLIC sirelle_layer_platform)
