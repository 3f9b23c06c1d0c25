# orvanta_unit_test(NAME SOURCES... LIBS ...): a doctest executable run by ctest under Wine.
# The 32-bit build compiles and links test executables but cannot run them on these machines.
function(orvanta_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE doctest_main ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ORVANTA_RUNS_TESTS)
    add_test(NAME ${name} COMMAND ${name})
  endif()
endfunction()
