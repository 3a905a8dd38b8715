# Runs HARNESS with the options ARGS (a list, optional) on SCRIPT and compares its standard output
# with the file EXPECTED.
execute_process(COMMAND ${HARNESS} ${ARGS} ${SCRIPT}
  OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "harness failed (${status}): ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/harness-actual.txt "${actual}")
  message(FATAL_ERROR "harness output differs from ${EXPECTED}; it is in ${CMAKE_CURRENT_BINARY_DIR}/harness-actual.txt")
endif()
