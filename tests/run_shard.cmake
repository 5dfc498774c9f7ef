# cmake -DEXE=<test program> -DTIMEOUT=<seconds> [-DUNDER=<script>] -P run_shard.cmake, under
# GoogleTest's shard variables (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX; GTEST_FILTER keeps a part of
# the program's tests): runs one share of a test program's tests, each process through the shell
# script UNDER when one is given (tests/run_under_xvfb.sh: a virtual X server of its own).
#
# A share that crashes or hangs (killed after TIMEOUT seconds) names the test it was in, then
# its tests that had not run yet run in a process of their own, and so on to the end; the share
# fails. The output keeps what a brief run shows (failures and the summary), without the lines
# of each test's start and success. A script that cannot run the share here (exit 77 before any
# test started) skips it: "*** The share was skipped" (ctest's SKIP_REGULAR_EXPRESSION).
cmake_minimum_required(VERSION 3.25)

set(failed FALSE)
set(filter "")      # empty: the share as GoogleTest deals it
set(under "")
if(UNDER)
  set(under sh "${UNDER}")
endif()
while(TRUE)
  set(cmd ${under} "${EXE}")
  if(filter)
    # The rest of the share by name: another share count would deal other tests.
    set(cmd ${CMAKE_COMMAND} -E env --unset=GTEST_TOTAL_SHARDS --unset=GTEST_SHARD_INDEX
             ${under} "${EXE}" "--gtest_filter=${filter}")
  endif()
  execute_process(COMMAND ${cmd} TIMEOUT ${TIMEOUT} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # Lines of GoogleTest's own: the tests started and passed (the last start without an end is
  # the test that was running).
  string(REGEX MATCHALL "\\[ RUN      \\] [^\n]+" started "${output}")
  list(TRANSFORM started REPLACE "^\\[ RUN      \\] " "")
  string(REGEX REPLACE "\\[ +(RUN|OK) +\\] [^\n]*\n" "" shown "${output}")
  message("${shown}")
  if(output MATCHES "\n\\[==========\\] [0-9]+ tests? from [0-9]+ test suites? ran" AND rc MATCHES "^[0-9]+$")
    if(NOT rc EQUAL 0)
      set(failed TRUE)
    endif()
    break()
  endif()

  # Ended before GoogleTest's summary: a crash, an abort, a sanitizer's report or the timeout.
  set(failed TRUE)
  list(LENGTH started n)
  if(n EQUAL 0 AND rc STREQUAL "77" AND NOT filter)
    message("*** The share was skipped")
    return()
  endif()
  if(n EQUAL 0)
    message("*** The test program ended before any test started (${rc})")
    break()
  endif()
  list(GET started -1 culprit)
  if(rc MATCHES "timeout")
    message("*** ${culprit} did not end within ${TIMEOUT} s: killed")
  else()
    message("*** ${culprit} ended the test program (${rc})")
  endif()

  # The share's tests not started yet.
  if(NOT filter)
    execute_process(COMMAND "${EXE}" --gtest_list_tests RESULT_VARIABLE list_rc OUTPUT_VARIABLE listing
                    ERROR_QUIET)
    if(NOT list_rc EQUAL 0)
      break()
    endif()
    # The listing ignores the shards: deal the enabled tests in its order as GoogleTest does.
    string(REPLACE "\n" ";" lines "${listing}")
    set(all "")
    set(suite "")
    set(k 0)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "  #.*$" "" line "${line}")
      if(line MATCHES "^([^ ].*\\.)$")
        set(suite "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^  ([^ ]+)$")
        set(name "${suite}${CMAKE_MATCH_1}")
        if(name MATCHES "(^|[./])DISABLED_")
          continue()
        endif()
        math(EXPR dealt "${k} % $ENV{GTEST_TOTAL_SHARDS}")
        if(dealt EQUAL $ENV{GTEST_SHARD_INDEX})
          list(APPEND all "${name}")
        endif()
        math(EXPR k "${k} + 1")
      endif()
    endforeach()
  else()
    string(REPLACE ":" ";" all "${filter}")
  endif()
  list(REMOVE_ITEM all ${started})
  if(NOT all)
    break()
  endif()
  list(LENGTH all rest)
  message("*** The rest of this share, in a new process: ${rest} test(s)")
  list(JOIN all ":" filter)
endwhile()

if(failed)
  message(FATAL_ERROR "The share failed")
endif()
