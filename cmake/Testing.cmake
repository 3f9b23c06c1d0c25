# Wine keeps one foreground window and one keyboard focus for all the programs of a display: a
# window or box that one test program shows can take the focus that another test is checking.
# Every test that starts Wine programs therefore asks ctest for a desktop of its own ("desktops",
# one slot): scripts/run.sh test starts a pool of them (scripts/desktop-pool.sh), each a display
# with its own Wine prefix and wineserver, and hands ctest its resource file; scripts/wine-exec.sh
# moves the test's programs onto the desktop given. Without that file (ctest by hand) there is one
# desktop, the caller's own: the Wine tests take turns on it, the others run beside them.
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_CURRENT_LIST_DIR}/caller-desktop.json)

# orvanta_uses_wine(TEST...): tests of other kinds (Python scripts) that start Wine programs ask
# for a desktop too; their locks stay.
function(orvanta_uses_wine)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS desktops:1)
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
    orvanta_uses_wine(${name})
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
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
    orvanta_uses_wine(${test_name})
    if(mock_options MATCHES "--trust-ca")
      # The test CA goes into the system's trust store, which every desktop shares, and
      # update-ca-certificates must not run for two tests at once.
      set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK system_trust_store)
    endif()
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
