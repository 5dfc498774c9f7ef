# cmake -DPYTHON=<python3> -DSCRIPT=<generator> -DSOURCE=<source tree> -DWORK=<folder> -P generated_files.cmake:
# runs a generator of checked-in files (it takes --into FOLDER and writes there, at their paths in
# the source tree) into an empty folder, and fails when a file it writes differs from the one
# checked in, or when it writes none: a file edited by hand, or a generator changed without being
# run, is found here rather than by the next person who runs it.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" --into "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} failed (${rc}):\n${out}")
endif()

file(GLOB_RECURSE written RELATIVE "${WORK}" "${WORK}/*")
if(NOT written)
  message(FATAL_ERROR "${SCRIPT} wrote no file")
endif()
set(differ "")
foreach(f IN LISTS written)
  if(NOT EXISTS "${SOURCE}/${f}")
    list(APPEND differ "${f} (not checked in)")
    continue()
  endif()
  file(SHA256 "${WORK}/${f}" generated)
  file(SHA256 "${SOURCE}/${f}" checked_in)
  if(NOT generated STREQUAL checked_in)
    list(APPEND differ "${f}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

list(LENGTH written n)
if(differ)
  list(JOIN differ "\n  " listed)
  message(FATAL_ERROR "What ${SCRIPT} writes differs from the files checked in (to see how: run it with "
                      "--into a folder and compare); run it and commit what it writes:\n  ${listed}")
endif()
message("${n} file(s) as ${SCRIPT} writes them")
