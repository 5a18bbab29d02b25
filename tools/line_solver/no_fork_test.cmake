# `line-solver --measures` with and without --no-fork on a few shipped
# levels, two moves deep (each wins in two): the search that replays every sequence from the start in one
# process must measure each level as the forked search does.
set(files ${LEVELS}/map_1_0.json ${LEVELS}/map_1_1.json ${LEVELS}/map_1_10.json)
foreach(way forked no_fork)
  if(way STREQUAL "no_fork")
    set(flag --no-fork)
  else()
    set(flag "")
  endif()
  execute_process(
    COMMAND ${SOLVER} --measures --depth ${DEPTH} ${flag} ${files}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "line-solver --measures ${flag} exited with ${status}: ${err}")
  endif()
  string(REGEX MATCHALL "\n" lines "${out}")
  list(LENGTH lines count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "line-solver --measures ${flag} printed ${count} lines:\n${out}")
  endif()
  set(out_${way} "${out}")
endforeach()
if(NOT out_forked STREQUAL out_no_fork)
  message(FATAL_ERROR "forked:\n${out_forked}\nwithout fork:\n${out_no_fork}")
endif()
