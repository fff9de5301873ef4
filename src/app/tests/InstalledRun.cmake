# Installs the build into a fresh prefix and plays the installed game from a folder that holds
# no content: it finds its own. Without its content it stops with exit status 2 and writes no
# save file. -DBUILD=the build folder, -DWORK=a scratch folder.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}): ${err}")
endif()
foreach(tool lotmerge lotmerge-check lotmerge-bake)
  if(NOT EXISTS "${WORK}/prefix/bin/${tool}")
    message(FATAL_ERROR "the install has no bin/${tool}")
  endif()
endforeach()

execute_process(COMMAND "${WORK}/prefix/bin/lotmerge" --headless --frames 30
                        --data-dir "${WORK}/data" --report "${WORK}/report.json"
                WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the installed game did not run from another folder (${code}): ${err}")
endif()
file(READ "${WORK}/report.json" report)
string(JSON errors GET "${report}" errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the installed game logged ${errors} errors:\n${report}")
endif()

file(RENAME "${WORK}/prefix/share/lotmerge/content" "${WORK}/prefix/share/lotmerge/moved")
execute_process(COMMAND "${WORK}/prefix/bin/lotmerge" --headless --frames 30
                        --data-dir "${WORK}/no-content-data"
                WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "without its content the game exited ${code}, not 2: ${err}")
endif()
if(NOT err MATCHES "--content")
  message(FATAL_ERROR "the message does not say how to name the content: ${err}")
endif()
file(GLOB_RECURSE saved "${WORK}/no-content-data/*PlayerData*")
if(saved)
  message(FATAL_ERROR "a run without its content wrote a save file: ${saved}")
endif()
