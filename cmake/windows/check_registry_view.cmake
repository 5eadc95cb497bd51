# cmake -DPROGRAM=... [-DARGS=a;b] -DKEY=HKLM\\... -DVALUE=name -DFOLDER=dir [-DEMULATOR=wine] -P check_registry_view.cmake
# The program, run in an empty folder, writes the value into the registry's
# 64-bit view, where the drivers and the x86-64 programs read it, and leaves
# the 32-bit view without it.
function(reg view)
  execute_process(COMMAND ${EMULATOR} reg ${ARGN} /reg:${view} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  set(code ${code} PARENT_SCOPE)
endfunction()
foreach(view 64 32)
  reg(${view} delete ${KEY} /f)
endforeach()
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS} WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE ran TIMEOUT 120)
message("${PROGRAM} ${ARGS}: exit ${ran}")
reg(64 query ${KEY} /v ${VALUE})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${KEY} ${VALUE} is not in the 64-bit view")
endif()
reg(32 query ${KEY} /v ${VALUE})
if(code EQUAL 0)
  message(FATAL_ERROR "${KEY} ${VALUE} is in the 32-bit view")
endif()
