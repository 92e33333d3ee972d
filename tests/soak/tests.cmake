# The soak of whole games: a bot plays the sanitized runner with random input
# on every difficulty, through every screen, with leak checks at each run's
# shutdown (tests/soak/soak.sh). Its helper writes the bot's scripts and
# checks what each run left behind.
add_executable(sirelle-soak ${CMAKE_SOURCE_DIR}/tools/soak/main.cpp
               ${CMAKE_SOURCE_DIR}/tools/soak/bot.cpp ${CMAKE_SOURCE_DIR}/tools/soak/checks.cpp)
target_link_libraries(sirelle-soak PRIVATE sirelle_game nlohmann_json::nlohmann_json)

# One entry per difficulty, so two run at once; 68000 frames each. Set
# SIRELLE_SOAK_FRAMES to play more.
foreach(difficulty 0 1 2)
  add_test(NAME soak_difficulty_${difficulty}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/soak.sh
            --sim ${SIRELLE_SANITIZED_DIR}/sirelle-sim --data ${SIRELLE_DATA_DIR}
            --tool $<TARGET_FILE:sirelle-soak> --difficulty ${difficulty} --frames 68000
            --work ${CMAKE_CURRENT_BINARY_DIR}/soak/difficulty_${difficulty})
  set_tests_properties(soak_difficulty_${difficulty} PROPERTIES TIMEOUT 1200 LABELS release)
endforeach()

# The checks themselves: a damaged settings file never passes them.
add_test(NAME soak_checks_catch_damage
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/checks_catch_damage.sh $<TARGET_FILE:sirelle-sim>
          ${SIRELLE_DATA_DIR} $<TARGET_FILE:sirelle-soak>)
set_tests_properties(soak_checks_catch_damage PROPERTIES LABELS release)
