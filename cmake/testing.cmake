# add_gtest(NAME SOURCES... [LIBS libs...]): one GoogleTest executable, run by CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(add_gtest name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest_main)
  # Where the sources are (the tests read some of them), and whether the
  # suite runs under the sanitizers, for every test alike.
  target_compile_definitions(${name} PRIVATE BGI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             $<$<BOOL:${BGI_SANITIZE}>:BGI_SANITIZED>)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
                       PROPERTIES ENVIRONMENT "BGI_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
