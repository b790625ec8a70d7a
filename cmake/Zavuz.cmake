# Every module is one static library made of the sources in its folder, so adding a
# file never means touching a build script.
function(zavuz_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# One test program per test folder; every TEST in it becomes a CTest case. In the programs listed in
# zavuz_catalogue_sweeps, the tests that sweep the level catalogue (instances named .../Mode0_Level12)
# run together instead, one CTest case per mode: every process lists the whole catalogue and
# registers all its instances (some 2,400) before it runs one, so one process per level cost far
# more than the checks (under the sanitizers about 0.3 s a level against 0.014 s in one process).
# Every level is still checked, and a failure names it.
function(zavuz_test_dir name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZAVUZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZAVUZ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT name IN_LIST zavuz_catalogue_sweeps)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*/Mode?_Level*" PROPERTIES TIMEOUT 300)
  foreach(mode 0 1 2 3)
    set(sweep ${name}.CatalogueSweeps.Mode${mode})
    add_test(NAME ${sweep} COMMAND ${name} "--gtest_filter=*/Mode${mode}_Level*")
    # A filter that matches nothing passes in gtest: a sweep renamed away must not pass unseen.
    set_tests_properties(${sweep} PROPERTIES TIMEOUT 300
                         FAIL_REGULAR_EXPRESSION "\\] 0 tests from 0 test suites ran")
  endforeach()
endfunction()
