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
  # A system library that defines feature macros (-D_DEFAULT_SOURCE and the like) changes what
  # the standard headers declare, so its users get a precompiled header of their own.
  set(kind lib)
  foreach(dep ${A_SYSTEM_DEPS})
    if(TARGET ${dep})
      get_target_property(options ${dep} INTERFACE_COMPILE_OPTIONS)
      get_target_property(defs ${dep} INTERFACE_COMPILE_DEFINITIONS)
      if(defs OR options MATCHES "(^|;)-D")
        set(kind own)
      endif()
    endif()
  endforeach()
  cc_use_pch(${name} ${kind})
  # content links every library defined before it
  set_property(GLOBAL APPEND PROPERTY CC_LIBRARIES ${name})
endfunction()

# Every source parses the same few standard headers, and every test GoogleTest too: parsing
# them once into a precompiled header shared by all libraries (and one by all tests) saves a
# good part of a clean build. Only system headers go in, so a file still has to include the
# project headers it uses. GCC only: it falls back to plain parsing (with a warning) when a
# header cannot be used, where other compilers stop.
set(CC_STD_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
    <string> <string_view> <vector>)

# cc_use_pch(<target> <kind>): the shared precompiled header "lib" or "test" for a target, or
# "own" for one built with the target's own flags.
function(cc_use_pch target kind)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(kind STREQUAL "own")
    target_precompile_headers(${target} PRIVATE ${CC_STD_PCH_HEADERS})
    return()
  endif()
  if(NOT TARGET cc_${kind}_pch)
    add_library(cc_${kind}_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    if(kind STREQUAL "test")
      target_link_libraries(cc_test_pch PRIVATE GTest::gtest)
      cc_test_optimisation(cc_test_pch)
      target_precompile_headers(cc_test_pch PRIVATE <gtest/gtest.h> <chrono> <filesystem> <fstream>
                                ${CC_STD_PCH_HEADERS})
    else()
      target_precompile_headers(cc_lib_pch PRIVATE ${CC_STD_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM cc_${kind}_pch)
endfunction()

# In the sanitizer build the test sources themselves are not optimised: they are glue around the
# libraries, which keep their optimisation, and optimising them with the sanitizers' checks
# inside was about a third of that build's compile time.
function(cc_test_optimisation target)
  if(CC_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# cc_test(<name> DIR <folder> DEPS <targets...>): one GoogleTest executable per source folder.
function(cc_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  cc_test_optimisation(${name})
  cc_use_pch(${name} test)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# The dev and sanitizer presets are unity builds: a target's sources are compiled in batches, so
# the headers they share are parsed, and their templates and inline functions compiled, once per
# batch instead of once per file. A file that defines a file-local name (anonymous namespace or
# static) that another file of its target defines too, or that includes a single-file library
# whose macros would leak into the files after it, is compiled on its own: cc_unity_alone(<files>)
# in its folder. The release preset still compiles every file on its own.
function(cc_unity_alone)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
