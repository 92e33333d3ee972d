# The Windows build: tools/windows/build.sh makes the zip from this build's
# data and a cross build beside it; the zip's contents are checked, and the
# game in it is played under Wine in a private X server.
set(SIRELLE_WINDOWS_OUT ${CMAKE_BINARY_DIR}/windows)
add_test(NAME windows_zip_build
  COMMAND ${CMAKE_COMMAND} -E env SIRELLE_NATIVE_BUILD=${CMAKE_BINARY_DIR}
          SIRELLE_WINDOWS_BUILD=${CMAKE_BINARY_DIR}/windows-cross
          ${CMAKE_SOURCE_DIR}/tools/windows/build.sh ${SIRELLE_WINDOWS_OUT})
set_tests_properties(windows_zip_build PROPERTIES TIMEOUT 1200 LABELS release
                     FIXTURES_SETUP windows_zip RUN_SERIAL TRUE)

add_test(NAME windows_zip_contents
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/zip_contents.sh
          ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip ${SIRELLE_DATA_DIR})
set_tests_properties(windows_zip_contents PROPERTIES LABELS release
                     FIXTURES_REQUIRED windows_zip)

# Wine's first start in a fresh prefix takes a while; the whole session stays
# within a few minutes.
add_test(NAME e2e_windows_wine_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_session.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip)
set_tests_properties(e2e_windows_wine_session PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE LABELS e2e
                     FIXTURES_REQUIRED windows_zip)

# Recordings across platforms (tests/windows/wine_recordings.sh): the rules'
# math of the Windows build against the table, the long recorded game
# replayed under Wine, and a game recorded under Wine replayed here.
add_test(NAME wine_recordings
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_recordings.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip
          ${CMAKE_BINARY_DIR}/windows-cross/sirelle-rules-math.exe
          ${CMAKE_SOURCE_DIR}/tests/rules_math_table.txt
          ${CMAKE_SOURCE_DIR}/tests/recordings/long-hard.rec $<TARGET_FILE:sirelle-sim>)
set_tests_properties(wine_recordings PROPERTIES TIMEOUT 1200 LABELS wine
                     FIXTURES_REQUIRED windows_zip)

# The window of any size, the stored place, the first start's help and the
# replay's own switch under Wine: a private X server and prefix of its own, so
# it runs beside the rest.
add_test(NAME wine_window
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_window.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip
          $<TARGET_FILE:sirelle-sim>)
set_tests_properties(wine_window PROPERTIES TIMEOUT 300 LABELS wine
                     FIXTURES_REQUIRED windows_zip)

# Unicode folders and names, the boxes that say what failed and the run log
# under Wine, in a prefix of its own.
add_test(NAME wine_files
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_files.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip)
set_tests_properties(wine_files PROPERTIES TIMEOUT 300 LABELS wine
                     FIXTURES_REQUIRED windows_zip)

# The sound under Wine, through a PulseAudio null sink of its own: a kept
# recorded game replayed, its effects heard. Alone: with the whole suite
# beside it, Wine's sound device falls behind and stretches the effects.
add_test(NAME wine_sound
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_sound.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip
          ${CMAKE_SOURCE_DIR}/tests/recordings/easy-game.rec $<TARGET_FILE:sirelle-pack>)
set_tests_properties(wine_sound PROPERTIES TIMEOUT 300 LABELS wine RUN_SERIAL TRUE
                     FIXTURES_REQUIRED windows_zip)

# The effects following the sound output under Wine: a PulseAudio server of
# its own whose null sinks come and go, and the server itself stopped and
# started again; the clicks heard on each sink's monitor.
add_test(NAME wine_sound_device
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_sound_device.sh ${SIRELLE_WINDOWS_OUT}/sirelle-windows-x64.zip
          $<TARGET_FILE:sirelle-pack>)
set_tests_properties(wine_sound_device PROPERTIES TIMEOUT 300 LABELS wine
                     FIXTURES_REQUIRED windows_zip)
