# cc_library(<name> DIR <folder> DEPS <targets...>): one library from every .cpp in a folder.
function(cc_library name)
  cmake_parse_arguments(A "" "DIR" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_SYSTEM_DEPS)
    target_link_libraries(${name} PRIVATE ${A_SYSTEM_DEPS})
  endif()
  # content links every library defined before it
  set_property(GLOBAL APPEND PROPERTY CC_LIBRARIES ${name})
endfunction()

# cc_test(<name> DIR <folder> DEPS <targets...>): one GoogleTest executable per source folder.
function(cc_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
