# Wine keeps one foreground window and one keyboard focus for all the programs of a display: a
# window or box that one test program shows can take the focus that another test is checking.
# The test programs therefore take turns on the desktop; the Python tests still run beside them.
set(ORVANTA_DESKTOP_LOCK desktop)

# orvanta_uses_wine(TEST...): tests of other kinds (Python scripts) that start Wine programs take
# their turn on the desktop too; their other locks stay.
function(orvanta_uses_wine)
  foreach(test ${ARGN})
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${ORVANTA_DESKTOP_LOCK})
  endforeach()
endfunction()

# orvanta_unit_test(NAME SOURCES... LIBS ...): a doctest executable run by ctest under Wine.
# The 32-bit build compiles and links test executables but cannot run them on these machines.
function(orvanta_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE doctest_main ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ORVANTA_RUNS_TESTS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${ORVANTA_DESKTOP_LOCK})
  endif()
endfunction()

# orvanta_mock_test(NAME SOURCES... LIBS... RUNS test_name "[--tls] [--trust-ca]" "doctest args" ...)
# ("-" for no options or no arguments):
# a doctest executable that talks to the mock platform; each run starts its own mock
# (tests/platform/with_mock_platform.py) with the options given and runs the executable under Wine
# with the doctest arguments given. A run that needs root to trust the test CA is skipped without it.
function(orvanta_mock_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RUNS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE doctest_main mock_platform_client ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ORVANTA_RUNS_TESTS)
    return()
  endif()
  list(LENGTH T_RUNS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET T_RUNS ${i} test_name)
    list(GET T_RUNS ${j} mock_options)
    list(GET T_RUNS ${k} test_args)
    if(mock_options STREQUAL "-")
      set(mock_options "")
    endif()
    if(test_args STREQUAL "-")
      set(test_args "")
    endif()
    separate_arguments(mock_options UNIX_COMMAND "${mock_options}")
    separate_arguments(test_args UNIX_COMMAND "${test_args}")
    add_test(NAME ${test_name}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/platform/with_mock_platform.py ${mock_options} --timeout 240
              -- ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh $<TARGET_FILE:${name}> ${test_args})
    set(locks ${ORVANTA_DESKTOP_LOCK})
    if(mock_options MATCHES "--trust-ca")
      # update-ca-certificates must not run for two tests at once.
      list(APPEND locks system_trust_store)
    endif()
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK "${locks}")
  endforeach()
endfunction()

# orvanta_child_check(NAME SCRIPT script.py CHILD program SOURCES... LIBS...): a test's helper
# program, and the Python script (tests/support/child_checks.py) that starts it under Wine and
# checks from outside what it wrote or read.
function(orvanta_child_check name)
  cmake_parse_arguments(T "" "SCRIPT;CHILD" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_CHILD} ${T_SOURCES})
  target_link_libraries(${T_CHILD} PRIVATE ${T_LIBS})
  set_target_properties(${T_CHILD} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ORVANTA_RUNS_TESTS)
    add_test(NAME ${name}
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/${T_SCRIPT}
              --wine ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh --child $<TARGET_FILE:${T_CHILD}>)
    orvanta_uses_wine(${name})
  endif()
endfunction()
