# The game's layers, one library each, linking only what lies below it:
#
#   shell -> frontend -> game -> gfx, audio, input -> data -> core -> platform
#
# The platform layer is the contract and its common pieces
# (cmake/platforms/common.cmake); each back end is a library of its own
# (cmake/platforms/<name>.cmake) that only an entry point, the runner or a
# test links: nothing in the layers links or includes SDL or Win32.
# `sirelle_game` is all the layers, for the executables, the tools and the
# tests.
#
# sirelle_layers()

# What each layer may include and link, besides itself.
set(SIRELLE_LAYER_platform "")
set(SIRELLE_LAYER_core platform)
set(SIRELLE_LAYER_data core platform)
set(SIRELLE_LAYER_gfx data core platform)
set(SIRELLE_LAYER_audio data core platform)
set(SIRELLE_LAYER_input data core platform)
set(SIRELLE_LAYER_game gfx audio input data core platform)
set(SIRELLE_LAYER_frontend game gfx audio input data core platform)
set(SIRELLE_LAYER_shell frontend game gfx audio input data core platform)
set(SIRELLE_LAYERS platform core data gfx audio input game frontend shell)
# Headers a layer may not include although their layer lies below it: the
# display is handed the settings' values (window position, vertical sync) and
# never reads or writes the settings record itself.
set(SIRELLE_LAYER_FORBIDDEN_gfx data/settings.h)

function(sirelle_layers)
  include(${CMAKE_SOURCE_DIR}/cmake/platforms/common.cmake)
  foreach(layer ${SIRELLE_LAYERS})
    if(layer STREQUAL "platform")
      set(sources ${SIRELLE_PLATFORM_COMMON_SOURCES})
    else()
      file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
    endif()
    add_library(sirelle_layer_${layer} STATIC ${sources})
    target_include_directories(sirelle_layer_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    foreach(below ${SIRELLE_LAYER_${layer}})
      target_link_libraries(sirelle_layer_${layer} PUBLIC sirelle_layer_${below})
    endforeach()
  endforeach()
  target_link_libraries(sirelle_layer_core PUBLIC Threads::Threads)

  add_library(sirelle_game INTERFACE)
  target_link_libraries(sirelle_game INTERFACE sirelle_layer_shell)

  # A wrong-way include stops the build before anything compiles.
  add_custom_target(sirelle_layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that every layer includes only what lies below it"
    VERBATIM)
  foreach(layer ${SIRELLE_LAYERS})
    add_dependencies(sirelle_layer_${layer} sirelle_layer_check)
  endforeach()
endfunction()
