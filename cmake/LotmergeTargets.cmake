# Helpers that give every target of ours the same warnings and include root.

set(LOTMERGE_SRC_DIR "${CMAKE_SOURCE_DIR}/src")

function(lotmerge_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  if(LOTMERGE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Targets named here compile file by file even in a unity build, so that a source or header
# missing an include cannot lean on what an earlier file of its batch included.
set(LOTMERGE_FILE_BY_FILE "" CACHE STRING "Targets of ours that compile file by file in unity builds")

function(lotmerge_file_by_file target)
  if(target IN_LIST LOTMERGE_FILE_BY_FILE)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  endif()
endfunction()

# lotmerge_library(name [SOURCES ...] [DEPS ...] [SYSTEM_DEPS ...])
# A static library of ours; the include root is src/, so headers are included as
# "platform/ecs/World.h", "traffic/ParkingSystem.h" and so on.
function(lotmerge_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${LOTMERGE_SRC_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  lotmerge_warnings(${name})
  lotmerge_file_by_file(${name})
endfunction()

# lotmerge_test(name SOURCES ... DEPS ... [ENVIRONMENT VAR=value ...]): one GoogleTest
# executable, discovered by CTest.
function(lotmerge_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  lotmerge_warnings(${name})
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
      ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# lotmerge_bench(name SOURCES ... DEPS ...): a Google Benchmark executable.
function(lotmerge_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  lotmerge_warnings(${name})
endfunction()

# lotmerge_fuzzer(name SOURCES ... DEPS ...): a libFuzzer target in the fuzz build. In the test
# builds the same entry point is linked with a replay main instead, and a test replays the
# target's committed corpus (fuzz/corpus/<name without fuzz_>), so an old finding cannot return
# unseen.
function(lotmerge_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  lotmerge_warnings(${name})
  if(LOTMERGE_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE "${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp")
    set_source_files_properties("${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp"
      TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    string(REGEX REPLACE "^fuzz_" "" corpus "${name}")
    set(corpus_dir "${CMAKE_SOURCE_DIR}/fuzz/corpus/${corpus}")
    if(NOT IS_DIRECTORY "${corpus_dir}")
      message(FATAL_ERROR "${name} has no committed corpus in ${corpus_dir}")
    endif()
    add_test(NAME ${name}.corpus COMMAND ${name} "${corpus_dir}")
    set_tests_properties(${name}.corpus PROPERTIES TIMEOUT 300)
  endif()
endfunction()
