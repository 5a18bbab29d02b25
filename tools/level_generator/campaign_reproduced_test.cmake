# The campaign file makes the shipped levels as they are, byte for byte: a
# change to the generator or to a recipe that would give other levels is
# seen here, before the shipped files and the campaign drift apart.
string(REPLACE "," ";" names "${NAMES}")
set(only)
foreach(name IN LISTS names)
  list(APPEND only --only ${name})
endforeach()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GENERATOR} --campaign ${CAMPAIGN} --out ${WORK} ${only} RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level-generator exited with ${status}: ${err}")
endif()
foreach(name IN LISTS names)
  file(READ ${WORK}/${name}.json made)
  file(READ ${LEVELS}/${name}.json shipped)
  if(NOT made STREQUAL shipped)
    message(FATAL_ERROR "${name}: the campaign makes another level than the shipped one:\n${made}")
  endif()
endforeach()
