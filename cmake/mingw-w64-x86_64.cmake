# Cross-compiling the Windows build on Debian with mingw-w64 (the POSIX-thread
# flavour, for std::thread). Use with
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SIRELLE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SIRELLE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SIRELLE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SIRELLE_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SIRELLE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static zlib: the executable carries everything but Windows' own DLLs.
set(ZLIB_USE_STATIC_LIBS ON)
