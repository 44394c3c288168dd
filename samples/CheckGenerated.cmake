# Runs a generator and compares each file it wrote with the committed copy, byte for byte.
# Called as: cmake -D TOOL=... -D ARGS=a|b -D OUTPUTS=x|y -D EXPECTED=x0|y0 -P CheckGenerated.cmake
# ("|" separates the items: a ";" would not survive the trip through add_test), with
# -D EMULATOR=... when the tool runs under one, as in a cross build.
foreach(var ARGS OUTPUTS EXPECTED)
  string(REPLACE "|" ";" ${var} "${${var}}")
endforeach()
list(GET OUTPUTS 0 first)
get_filename_component(dir "${first}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(REMOVE ${OUTPUTS})
execute_process(COMMAND ${EMULATOR} "${TOOL}" ${ARGS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${status}")
endif()
foreach(output expected IN ZIP_LISTS OUTPUTS EXPECTED)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${output}" "${expected}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${expected} is not what the tool writes now (${output}); regenerate it, see samples/README.md")
  endif()
endforeach()
