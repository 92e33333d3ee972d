# The machine's files and big pages on POSIX (Linux): the storage and page
# services the layers reach through platform/storage.h and platform/pages.h.
# The platform layer links it on Linux, so the game, the tools and the tests
# all read and write files the same way.
add_library(sirelle_system_posix STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/posix/posix_pages.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/posix/posix_storage.cpp)
target_include_directories(sirelle_system_posix PUBLIC ${CMAKE_SOURCE_DIR}/src)
add_dependencies(sirelle_system_posix sirelle_layer_check)
