# velm's manual page, generated from its own help by help2man (build/man/velm.1).
find_program(VELM_HELP2MAN help2man)
if(VELM_HELP2MAN)
  set(VELM_MAN_PAGE ${CMAKE_BINARY_DIR}/man/velm.1 CACHE INTERNAL "velm's manual page")
  add_custom_command(OUTPUT ${VELM_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/velm-man.sh $<TARGET_FILE:velm> ${VELM_MAN_PAGE}
    DEPENDS velm ${PROJECT_SOURCE_DIR}/scripts/velm-man.sh
    COMMENT "Writing velm's manual page"
    VERBATIM)
  add_custom_target(velm_man ALL DEPENDS ${VELM_MAN_PAGE})
endif()
