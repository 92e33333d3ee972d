# End to end, in a private X server (Xvfb with a window manager): the real
# game played through its menus into a game, and the sanitized game through a
# short session checked for leaks. Each needs the screen to itself.

add_test(NAME e2e_player_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/player_session.sh $<TARGET_FILE:sirelle> ${SIRELLE_DATA_DIR})
set_tests_properties(e2e_player_session PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE LABELS e2e)

add_test(NAME e2e_leak_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/leak_session.sh ${SIRELLE_SANITIZED_DIR}/sirelle
          ${SIRELLE_DATA_DIR})
set_tests_properties(e2e_leak_session PROPERTIES TIMEOUT 400 RUN_SERIAL TRUE LABELS e2e)

# A window of any size on a large screen: scaled start, clicks through the
# scaling, resizing, F11, the zoom keys and the size kept across a restart.
add_test(NAME e2e_scaling_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/scaling_session.sh $<TARGET_FILE:sirelle> ${SIRELLE_DATA_DIR})
set_tests_properties(e2e_scaling_session PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE LABELS e2e)

# The keyboard alone, the mouse never touched: from the title into a game and
# a swim, the system's pointer following the game's.
add_test(NAME e2e_keyboard_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/keyboard_session.sh $<TARGET_FILE:sirelle> ${SIRELLE_DATA_DIR})
set_tests_properties(e2e_keyboard_session PROPERTIES TIMEOUT 200 RUN_SERIAL TRUE LABELS e2e)

# A session of the real game recorded with --record (menus, a game, deaths, a
# continue), replayed headless and in the window with the same settings saved.
add_test(NAME e2e_record_session
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/record_session.sh $<TARGET_FILE:sirelle>
          $<TARGET_FILE:sirelle-sim> ${SIRELLE_DATA_DIR})
set_tests_properties(e2e_record_session PROPERTIES TIMEOUT 1500 RUN_SERIAL TRUE LABELS e2e)
