# Runs one forbidden-include probe: the header must exist in the sources (a rule about a header
# that is gone proves nothing), and building the probe must fail because that very include is not
# found from the layer's include directories (any other error would prove nothing either).
# Arguments: -DBUILD_DIR= -DTARGET= -DHEADER= -DSOURCE_DIR= -DLAYER_DIRS="dir;dir..."

set(found)
foreach(dir ${LAYER_DIRS})
  file(GLOB_RECURSE hits LIST_DIRECTORIES false "${SOURCE_DIR}/${dir}/*/${HEADER}"
       "${SOURCE_DIR}/${dir}/${HEADER}")
  list(APPEND found ${hits})
endforeach()
if(NOT found)
  message(FATAL_ERROR "layer probe: no header ${HEADER} in the sources; the rule tests nothing")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "layer probe: ${TARGET} compiled; ${HEADER} is visible to the layer")
endif()
# g++: "fatal error: X.h: No such file or directory"; clang: "fatal error: 'X.h' file not found".
string(REPLACE "." "\\." header_re "${HEADER}")
if(NOT output MATCHES "${header_re}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "layer probe: ${TARGET} failed for another reason than ${HEADER}:\n${output}")
endif()
message(STATUS "layer probe: ${HEADER} is not visible, as the rule wants")
