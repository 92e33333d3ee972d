# The web build: tools/web/build.sh makes the site from this build's data and
# a WebAssembly build beside it; the site's files are checked, and the game
# is played in Debian's chromium (headless, puppeteer-core from the lockfile
# in tests/web) against tools/web/serve.sh, one browser session per test,
# each with a fresh profile. Label `web`; the sessions run side by side.
set(SIRELLE_WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(SIRELLE_WEB_NPM ${CMAKE_BINARY_DIR}/web-tests)
add_test(NAME web_site_build
  COMMAND ${CMAKE_COMMAND} -E env SIRELLE_NATIVE_BUILD=${CMAKE_BINARY_DIR}
          SIRELLE_WEB_BUILD=${CMAKE_BINARY_DIR}/web-build SIRELLE_WEB_DEPS=${CMAKE_BINARY_DIR}/web-deps
          SIRELLE_JOBS=4
          ${CMAKE_SOURCE_DIR}/tools/web/build.sh ${SIRELLE_WEB_OUT})
set_tests_properties(web_site_build PROPERTIES TIMEOUT 1200 LABELS web
                     FIXTURES_SETUP web_site)

# The rules' math of the WebAssembly build, run by node, against the table of
# the Linux build's bits.
add_test(NAME web_rules_math
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          node --no-experimental-fetch ${CMAKE_BINARY_DIR}/web-build/sirelle-rules-math.js
          check ${CMAKE_SOURCE_DIR}/tests/rules_math_table.txt)
set_tests_properties(web_rules_math PROPERTIES LABELS web FIXTURES_REQUIRED web_site
                     PASS_REGULAR_EXPRESSION "rules math: [1-9][0-9]* values, 0 differ")

add_test(NAME web_test_packages
  COMMAND sh -c "mkdir -p '${SIRELLE_WEB_NPM}' && cp '${CMAKE_CURRENT_LIST_DIR}/package.json' \
'${CMAKE_CURRENT_LIST_DIR}/package-lock.json' '${SIRELLE_WEB_NPM}/' && cd '${SIRELLE_WEB_NPM}' && \
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error")
set_tests_properties(web_test_packages PROPERTIES TIMEOUT 300 LABELS web
                     FIXTURES_SETUP web_npm)

add_test(NAME web_site_files
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/site_files.sh ${SIRELLE_WEB_OUT} ${SIRELLE_DATA_DIR})
set_tests_properties(web_site_files PROPERTIES LABELS web FIXTURES_REQUIRED web_site)

foreach(session veil_then_title click_new_game keyboard_moves_pointer touch_tap_clicks
        settings_survive settings_export_import audio_plays full_screen_switch hidden_tab_waits damaged_archive second_tab
        kept_recordings_replay sharp_scaling gamepad_plays help_in_page
        pause_when_away
        recorded_in_page_replays)
  add_test(NAME e2e_web_${session}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${SIRELLE_WEB_NPM}/node_modules
            node ${CMAKE_CURRENT_LIST_DIR}/sessions.js --site ${SIRELLE_WEB_OUT}
            --root ${CMAKE_SOURCE_DIR} --sim $<TARGET_FILE:sirelle-sim> ${session})
  set_tests_properties(e2e_web_${session} PROPERTIES TIMEOUT 400 LABELS web
                       FIXTURES_REQUIRED "web_site;web_npm")
endforeach()
