# The Mono cross-check of the save file (tests/flow/PlayerDataMonoTest.cpp): the test compiles
# tests/flow/nrbf/NrbfMirror.cs with Mono's mcs and runs it with mono. Without them the test
# is skipped and says why.
find_program(LOTMERGE_MCS mcs)
find_program(LOTMERGE_MONO mono)
if(TARGET test_game)
  target_compile_definitions(test_game PRIVATE
    LOTMERGE_NRBF_MIRROR_SOURCE="${CMAKE_CURRENT_SOURCE_DIR}/flow/nrbf/NrbfMirror.cs")
  if(LOTMERGE_MCS AND LOTMERGE_MONO)
    target_compile_definitions(test_game PRIVATE
      LOTMERGE_MCS="${LOTMERGE_MCS}" LOTMERGE_MONO="${LOTMERGE_MONO}")
  else()
    message(STATUS "mcs or mono not found (Debian package mono-mcs): the Mono cross-check of the save file will be skipped")
  endif()
endif()
