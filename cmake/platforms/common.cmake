# The platform layer: the contract (src/platform/*.h) and the pieces every
# back end shares, which include no operating-system header
# (src/platform/common). The layers above link this library; the back ends
# (cmake/platforms/<name>.cmake) link it too and add their own. The machine's
# files and pages (platform/storage.h, platform/pages.h) come with it: each
# machine's build links its own (cmake/platforms/posix.cmake, win32.cmake).
set(SIRELLE_PLATFORM_COMMON_SOURCES
    ${CMAKE_SOURCE_DIR}/src/platform/common/clip_mixer.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/help_view.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/key_names.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/message_queue.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/midi_channels.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/midi_sequence.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/pad_state.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/scaling.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/soundfont_cut.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/storage.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/utf16.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/common/virtual_pointer.cpp)
