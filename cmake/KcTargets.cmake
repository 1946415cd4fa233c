# kc_library(NAME DIR [DEPS ...]): one static library from the .cpp files of DIR
# (not its subfolders), linked publicly to DEPS. Headers are included from the
# project root ("core/Guid.h"); generated headers from build/generated.
function(kc_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  kc_library_from_sources(${name} "${_src}" ${ARGN})
endfunction()

function(kc_library_from_sources name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# kc_test_program(NAME DIR [DEPS ...]): one GoogleTest program from the .cpp
# files of tests/DIR, registered with CTest.
function(kc_test_program name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KC_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    KC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
