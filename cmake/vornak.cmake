# vornak_test(NAME SOURCES... LIBS ... [PROPERTIES ...]): one GoogleTest binary
# registered with CTest; PROPERTIES go to each of its tests.
function(vornak_test name)
  if(NOT VORNAK_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VORNAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             VORNAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(properties)
  if(T_PROPERTIES)
    set(properties PROPERTIES ${T_PROPERTIES})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       ${properties})
endfunction()

# vornak_bench(NAME SOURCES... LIBS ...): a Google Benchmark binary, run by `make bench`.
function(vornak_bench name)
  if(NOT VORNAK_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE VORNAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# vornak_fuzz(NAME SOURCES... LIBS ...): a libFuzzer target, run by `make fuzz`.
function(vornak_fuzz name)
  if(NOT VORNAK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()
