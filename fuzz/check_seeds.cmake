# Makes the seeds again in a scratch folder with make_fuzz_seeds and fails
# when any of them differs from the committed one (or is not committed):
#   cmake -DSEEDS_TOOL=build/fuzz/bin/make_fuzz_seeds -DFUZZ_DIR=fuzz -P fuzz/check_seeds.cmake
# (the target check_fuzz_seeds of the fuzz build runs it).
string(RANDOM LENGTH 8 tag)
set(scratch "/tmp/cv_check_seeds_${tag}")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${SEEDS_TOOL}" "${scratch}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  file(REMOVE_RECURSE "${scratch}")
  message(FATAL_ERROR "make_fuzz_seeds failed (${made})")
endif()
file(GLOB_RECURSE seeds RELATIVE "${scratch}" "${scratch}/*")
set(differing "")
foreach(seed IN LISTS seeds)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${scratch}/${seed}" "${FUZZ_DIR}/${seed}"
                  RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
  if(NOT same EQUAL 0)
    list(APPEND differing "${seed}")
  endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
list(LENGTH seeds count)
if(differing)
  message(FATAL_ERROR "seeds that make_fuzz_seeds makes differently: ${differing}")
endif()
message(STATUS "${count} seeds made again, all as committed")
