# qx_moc_rescan_on_new_headers(NAME FILES): moc reruns only when a file it scanned before
# changes; when the list of a target's files changes (a header added or removed), drop its stamp
# so that the next build scans again.
function(qx_moc_rescan_on_new_headers name files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_headers.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL "${files}")
    file(WRITE ${list_file} "${files}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# qx_unity(TARGET): a widget unit spends most of its compile time on the Qt and project headers
# (parsing them and instantiating their templates), not on its own code; compiled in batches, those
# headers are paid once per batch instead of once per file. Units of one target share their batch's
# file-local names, so those names must differ between the files of a target.
function(qx_unity target)
  if(QX_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QX_UNITY_BATCH})
    # Included into a batch, a unit's file-local test fixtures look to the compiler as if they came
    # from a header, and their TEST_F classes would warn of it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# qx_add_folder_library(NAME [QT] [LIBS ...] [EXCLUDE ...]): one static library per source folder,
# sources globbed so that new files join without editing the list; EXCLUDE names the folder's files
# (without extension) that another library of the folder builds.
function(qx_add_folder_library name)
  cmake_parse_arguments(A "QT" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  foreach(stem IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp)
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(stem IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM hdrs ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.h)
  endforeach()
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    qx_moc_rescan_on_new_headers(${name} "${hdrs}")
    qx_unity(${name})
  endif()
endfunction()

# qx_add_test_folder(folder LIBS ...): every *.cpp of tests/<folder> becomes one test executable.
function(qx_add_test_folder folder)
  cmake_parse_arguments(A "QT" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${exe} PRIVATE QX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(A_QT)
    set_target_properties(${exe} PROPERTIES AUTOMOC ON)
    qx_unity(${exe})
  else()
    target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/locale_main.cpp)
  endif()
  list(FILTER srcs INCLUDE REGEX "_test\\.cpp$")
  list(LENGTH srcs units)
  qx_add_test_shards(${exe} ${units})
endfunction()

# qx_add_test_shards(EXE UNITS [NAME name] [FILTER tests] [UNDER script] [SHARDS n]): a test program runs as a
# few processes, each a share of its tests (GoogleTest's sharding), rather than one process per
# test: a widget test program's start (the loader, Qt, the fonts) costs more than most of its
# tests, and several times more under the sanitizers. One share for every few test files keeps the
# cores busy and a failing share short to read; a share's output lists the tests that failed. A
# share runs through tests/run_shard.cmake: one that crashes or hangs names the test it was in and
# runs the rest of its tests. NAME names the shares (the program's name by default), FILTER keeps
# only the tests it matches (a GoogleTest filter), and each process of a share runs through the
# shell script UNDER (the program and its arguments after it) when one is given. SHARDS sets the
# number of shares outright, for tests whose cost no count of files tells (each a whole walk).
function(qx_add_test_shards exe units)
  cmake_parse_arguments(A "" "NAME;FILTER;UNDER;SHARDS" "" ${ARGN})
  if(NOT A_NAME)
    set(A_NAME ${exe})
  endif()
  math(EXPR shards "(${units} + ${QX_TEST_FILES_PER_SHARD} - 1) / ${QX_TEST_FILES_PER_SHARD}")
  if(A_SHARDS)
    set(shards ${A_SHARDS})
  endif()
  if(shards LESS 1)
    set(shards 1)
  endif()
  set(env "GTEST_TOTAL_SHARDS=${shards}" "QT_QPA_PLATFORM=offscreen" "ASAN_OPTIONS=detect_leaks=0")
  if(A_FILTER)
    list(APPEND env "GTEST_FILTER=${A_FILTER}")
  endif()
  # ctest's own bound only catches the runner itself hanging.
  math(EXPR ctest_timeout "${QX_TEST_TIMEOUT} * 3")
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${A_NAME}/${i}
             COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${exe}> -DTIMEOUT=${QX_TEST_TIMEOUT} -DUNDER=${A_UNDER}
                     -P ${PROJECT_SOURCE_DIR}/tests/run_shard.cmake)
    set_tests_properties(${A_NAME}/${i} PROPERTIES TIMEOUT ${ctest_timeout}
                         ENVIRONMENT "${env};GTEST_SHARD_INDEX=${i}" SKIP_REGULAR_EXPRESSION "\\*\\*\\* The share was skipped")
  endforeach()
endfunction()
