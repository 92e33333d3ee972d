# Bad files and missing services met through the runner and the real game.
add_test(NAME faults_files_and_services
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/faults/faults.sh $<TARGET_FILE:sirelle-sim>
          $<TARGET_FILE:sirelle> ${SIRELLE_DATA_DIR})
set_tests_properties(faults_files_and_services PROPERTIES TIMEOUT 240 LABELS e2e)
