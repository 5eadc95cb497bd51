# cmake -DPROGRAM=... [-DARGS=a;b] -DEXIT=n [-DOUTPUT=text] -DFOLDER=dir [-DEMULATOR=wine] -P check_program.cmake
# Runs a program in an empty folder and checks its exit code, its output
# (line ends aside) and that it leaves no file behind.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(REPLACE "\r" "" out "${out}")
string(STRIP "${out}" out)
message("${PROGRAM} ${ARGS}: exit ${code}, output \"${out}\"")
if(NOT code STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT}\n${err}")
endif()
if(NOT out STREQUAL "${OUTPUT}")
  message(FATAL_ERROR "output \"${out}\", expected \"${OUTPUT}\"")
endif()
file(GLOB left RELATIVE ${FOLDER} ${FOLDER}/*)
if(left)
  message(FATAL_ERROR "files left behind: ${left}")
endif()
