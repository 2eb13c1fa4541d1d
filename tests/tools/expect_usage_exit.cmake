# Runs PROGRAM with an unknown option and expects the usage refusal: exit status 2, the usage
# text, and no sign that the work began.
execute_process(COMMAND ${PROGRAM} --bogus RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, expected 2\n${out}${err}")
endif()
if(NOT err MATCHES "unknown option --bogus" OR NOT err MATCHES "Usage: kelvane-indexgen")
  message(FATAL_ERROR "no refusal with the usage text:\n${err}")
endif()
if(out MATCHES "Calculating" OR EXISTS "${CMAKE_CURRENT_BINARY_DIR}/--bogus")
  message(FATAL_ERROR "the generation started:\n${out}")
endif()
