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

# Every unit of the Qt libraries starts with <QtWidgets>: one precompiled copy, made for the
# platform library (the first of them), serves them all, as their flags are the same. (A copy per
# library cost a cold build about 20 seconds of compiler time each.)
function(qx_widgets_pch name)
  if(name STREQUAL "qx_platform")
    target_precompile_headers(${name} PRIVATE <QtWidgets>)
  else()
    target_precompile_headers(${name} REUSE_FROM qx_platform)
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
    qx_widgets_pch(${name})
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
    # The widget tests share the precompiled headers of their common main (tests/CMakeLists.txt).
    target_precompile_headers(${exe} REUSE_FROM qx_test_qt_main)
  else()
    target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/locale_main.cpp)
  endif()
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()
