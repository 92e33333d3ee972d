# The Win32 back end (Windows, cross-compiled with mingw-w64): a GDI window,
# window messages, message boxes, the multimedia timer and wave-out/MIDI
# audio. Linked by the Windows entry point only.
add_library(sirelle_platform_win32 STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_audio.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_platform.cpp)
target_link_libraries(sirelle_platform_win32 PUBLIC sirelle_layer_platform
                      PRIVATE winmm gdi32 user32 shell32)
add_dependencies(sirelle_platform_win32 sirelle_layer_check)

# The machine's files and big pages on Windows (platform/storage.h,
# platform/pages.h), linked by the platform layer as posix.cmake's are on
# Linux.
add_library(sirelle_system_win32 STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_pages.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_storage.cpp)
target_include_directories(sirelle_system_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(sirelle_system_win32 PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX
                           _WIN32_WINNT=0x0601)
add_dependencies(sirelle_system_win32 sirelle_layer_check)
