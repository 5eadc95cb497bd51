# velmora_add_test(NAME name SOURCES ... LIBS ... [PROPERTIES test properties...])
# One GoogleTest binary per module; every case is registered with CTest.
# Tests run on the virtual clock and on a fresh simulated machine each (see tests/support).
# A cross-built suite is asked for its cases when CTest runs, through the
# emulator (Wine), so that building needs none.
if(CMAKE_CROSSCOMPILING)
  set(velmora_discovery_mode PRE_TEST)
else()
  set(velmora_discovery_mode POST_BUILD)
endif()
# Test code, and the simulated machine's own command-line tools, build fast:
# lightly optimised, with line tables only (enough for a sanitizer's stack
# trace or a debugger's). The code under test keeps its build type's flags.
# velmora_test_code() applies it to the calling folder's targets.
set(velmora_test_code_options $<$<CONFIG:RelWithDebInfo,Release>:-O1> $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
macro(velmora_test_code)
  add_compile_options(${velmora_test_code_options})
endmacro()

function(velmora_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${velmora_test_code_options})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    # A hung case fails on its own instead of holding up the whole run.
    PROPERTIES ENVIRONMENT "VELMORA_BIN_DIR=${VELMORA_BIN_DIR}" TIMEOUT 300 ${T_PROPERTIES}
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${velmora_discovery_mode})
endfunction()
