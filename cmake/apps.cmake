# The entry points' home-folder policies: where each game finds its data and
# keeps its settings. A library each, beside its entry point, so the tests
# reach them too.
#   src/app/linux:   the working folder, else beside the installed data and
#                    $XDG_DATA_HOME/sirelle (home.cpp)
#   src/app/windows: beside the executable, else %APPDATA% (portable_home.cpp)
if(NOT WIN32)
  add_library(sirelle_home_linux STATIC ${CMAKE_SOURCE_DIR}/src/app/linux/home.cpp)
  target_include_directories(sirelle_home_linux PUBLIC ${CMAKE_SOURCE_DIR}/src)
endif()
add_library(sirelle_home_portable STATIC ${CMAKE_SOURCE_DIR}/src/app/windows/portable_home.cpp)
target_include_directories(sirelle_home_portable PUBLIC ${CMAKE_SOURCE_DIR}/src)
