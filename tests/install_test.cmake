# An installed copy in a scratch prefix starts offscreen, finds its shipped data and reaches the
# declarations index. Run by ctest: -DBUILD=<build dir> -DWORK=<scratch dir>.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
foreach(f bin/quildexan share/quildexan/DatLocal.db share/quildexan/MODULO03.db
          share/applications/quildexan.desktop share/icons/hicolor/scalable/apps/quildexan.svg)
  if(NOT EXISTS ${WORK}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB lib ${WORK}/prefix/lib*/libtallyvex.so)
if(NOT lib)
  message(FATAL_ERROR "not installed: the calculation library")
endif()
file(GLOB fetch ${WORK}/prefix/lib*/libqx_netfetch.so)
if(NOT fetch)
  message(FATAL_ERROR "not installed: the fetching library")
endif()
# No installed binary names the build folder: not as a place to load a library from, nor in its
# search path (RPATH / RUNPATH). The debug information names where it was compiled and is left
# out of the look (a packaged copy strips it), and so are the names of compiled units that the
# sanitizers keep beside their globals: the batches of a unity build lie in the build folder.
find_program(OBJCOPY NAMES objcopy)
if(NOT OBJCOPY)
  message(FATAL_ERROR "objcopy is needed to look into the installed binaries")
endif()
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\1" build_pattern "${BUILD}")
file(GLOB_RECURSE binaries ${WORK}/prefix/bin/* ${WORK}/prefix/lib*/*.so*)
foreach(binary IN LISTS binaries)
  set(bare ${WORK}/bare)
  execute_process(COMMAND ${OBJCOPY} --strip-debug ${binary} ${bare} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read ${binary}: ${err}")
  endif()
  file(STRINGS ${bare} hits REGEX "${build_pattern}")
  list(FILTER hits EXCLUDE REGEX "\\.(cpp|cxx|c|h)$")
  if(hits)
    message(FATAL_ERROR "${binary} names the build folder ${BUILD}: ${hits}")
  endif()
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=QX_RESOURCES_DIR QT_QPA_PLATFORM=offscreen QX_STARTUP_TIME=1
          QX_DATA_DIR=${WORK}/data QX_CONFIG_DIR=${WORK}/config XDG_DATA_HOME=${WORK}/xdg-data
          XDG_CONFIG_HOME=${WORK}/xdg-config QX_INSTANCE_NAME=qx-install-test-${WORK_ID}
          ${WORK}/prefix/bin/quildexan
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT err MATCHES "start-up to the declarations index")
  message(FATAL_ERROR "the installed program did not start (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
