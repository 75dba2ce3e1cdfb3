# Builds one probe target and checks the outcome: `EXPECT=fail` needs the compile to stop on
# HEADER (not found, or refused by a stand-in), `EXPECT=pass` needs it to succeed.
#   cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -DEXPECT=fail|pass -P BuildProbe.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}${err}")
if(EXPECT STREQUAL "pass")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TARGET} should compile with ${HEADER} but did not:\n${log}")
  endif()
  return()
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "game code compiled with #include "${HEADER}": the layer rule is not enforced")
endif()
string(REPLACE "+" "\\+" pattern "${HEADER}")
string(REPLACE "." "\\." pattern "${pattern}")
if(NOT log MATCHES "${pattern}: No such file" AND NOT log MATCHES "only through platform/ headers")
  message(FATAL_ERROR "${TARGET} failed for another reason than ${HEADER}:\n${log}")
endif()
