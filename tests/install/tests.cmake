# The game installed into a prefix and packaged as a .deb, each then run from
# a folder of its own under a private X server.
if(SIRELLE_DATA)
  add_test(NAME install_session
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_session.sh ${CMAKE_BINARY_DIR} ${SIRELLE_DATA_DIR}
            ${PROJECT_VERSION})
  set_tests_properties(install_session PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE LABELS release)
endif()
