# Runs `level-solver --measures` on two hand-made rules fixtures and a
# line-mode level, and compares standard output with the measures worked
# out by hand from their trees: map_0_5 has fifteen ways to play with one
# win, map_0_6 a river whose refused crossing is no choice. The line-mode
# file is skipped with a note on standard error and adds no line.
execute_process(
  COMMAND ${SOLVER} --measures ${DATA}/occupation_rules/map_0_5.json ${DATA}/occupation_rules/map_0_6.json
          ${LINE_LEVEL}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
set(expected
    "{\"level\":\"map_0_5\",\"mode\":\"occupation\",\"play_orders\":15,\"winning_orders\":1,\"shortest_win\":4,\"dead_first_moves\":0.5,\"critical_choices\":4,\"random_win\":0.041666666666666664}
{\"level\":\"map_0_6\",\"mode\":\"occupation\",\"play_orders\":3,\"winning_orders\":1,\"shortest_win\":4,\"dead_first_moves\":0.5,\"critical_choices\":1,\"random_win\":0.5}
")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level-solver --measures exited with ${status}: ${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "level-solver --measures printed\n${out}\nexpected\n${expected}")
endif()
if(NOT err MATCHES "map_1_0: a line-mode level, not a default-mode one: skipped")
  message(FATAL_ERROR "the line-mode level was not named as skipped: ${err}")
endif()
