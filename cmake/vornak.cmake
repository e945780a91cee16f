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
  target_compile_definitions(${name} PRIVATE VORNAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             VORNAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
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
  target_compile_definitions(${name} PRIVATE VORNAK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             VORNAK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

# vornak_tests(FOLDER LIBS ... [TEST_LIBS ...] [APART SUBFOLDER...]): the
# tests, fuzz targets and benchmarks of the library in FOLDER, which live in
# tests/FOLDER: every *_test.cpp there goes into one test binary named after
# the folder's last name (platform/kit: kit_test); each *_fuzz.cpp and each
# *_bench.cpp is a target of its own, named after its file. All link LIBS,
# the test binary TEST_LIBS too. The files of an APART subfolder are left to
# the caller: they need something the build may lack (the cable library's
# virtual link, libtifiles2).
function(vornak_tests folder)
  cmake_parse_arguments(T "" "" "LIBS;TEST_LIBS;APART" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/${folder})
  foreach(kind test fuzz bench)
    file(GLOB_RECURSE ${kind}_sources CONFIGURE_DEPENDS ${dir}/*_${kind}.cpp)
    foreach(apart ${T_APART})
      list(FILTER ${kind}_sources EXCLUDE REGEX "^${dir}/${apart}/")
    endforeach()
  endforeach()
  get_filename_component(name ${folder} NAME)
  if(test_sources)
    vornak_test(${name}_test SOURCES ${test_sources} LIBS ${T_LIBS} ${T_TEST_LIBS})
  endif()
  foreach(source ${fuzz_sources})
    get_filename_component(target ${source} NAME_WE)
    vornak_fuzz(${target} SOURCES ${source} LIBS ${T_LIBS})
  endforeach()
  foreach(source ${bench_sources})
    get_filename_component(target ${source} NAME_WE)
    vornak_bench(${target} SOURCES ${source} LIBS ${T_LIBS})
  endforeach()
endfunction()
