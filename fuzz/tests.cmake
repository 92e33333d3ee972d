# The fuzz targets of the sanitized twin: a short run of each from seeds made
# of this build's generated data, and each once over the inputs of the faults
# it found (fuzz/regressions/TARGET/). Longer runs: fuzz/run.sh.
set(SIRELLE_FUZZ_BIN ${SIRELLE_SANITIZED_DIR}/fuzz)
set(SIRELLE_FUZZ_WORK ${CMAKE_CURRENT_BINARY_DIR}/fuzz-work)
set(SIRELLE_FUZZ_SECONDS 25)

add_test(NAME fuzz_seeds
  COMMAND ${CMAKE_SOURCE_DIR}/fuzz/seeds.sh $<TARGET_FILE:sirelle-pack> $<TARGET_FILE:sirelle-sim>
          ${SIRELLE_DATA_DIR} ${SIRELLE_FUZZ_WORK}/seeds)
set_tests_properties(fuzz_seeds PROPERTIES FIXTURES_SETUP sirelle_fuzz_seeds TIMEOUT 120 LABELS release)

foreach(target archive bmp wav settings script recording soundfont)
  add_test(NAME fuzz_${target}_run
    COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh --bin ${SIRELLE_FUZZ_BIN}
            --seeds ${SIRELLE_FUZZ_WORK}/seeds --work ${SIRELLE_FUZZ_WORK} --fresh
            ${target} ${SIRELLE_FUZZ_SECONDS})
  set_tests_properties(fuzz_${target}_run PROPERTIES
    FIXTURES_REQUIRED sirelle_fuzz_seeds TIMEOUT 180 LABELS release)
  add_test(NAME fuzz_${target}_regressions
    COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run.sh --bin ${SIRELLE_FUZZ_BIN} --work ${SIRELLE_FUZZ_WORK}
            --regressions ${target})
  set_tests_properties(fuzz_${target}_regressions PROPERTIES TIMEOUT 120 LABELS release)
endforeach()
