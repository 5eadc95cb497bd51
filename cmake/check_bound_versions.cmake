# cmake -DREADELF=... -DPROGRAM=file -DVERSION=NODE -DNAMES=x|y -P check_bound_versions.cmake
# The program binds each of NAMES to the library whose version node is
# VERSION: its dynamic symbols ask for name@VERSION, so the loader takes that
# library's function whatever order it loads the libraries in.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" NAMES "${NAMES}")
execute_process(COMMAND ${READELF} --dyn-syms -W ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${READELF} --dyn-syms ${PROGRAM} failed")
endif()
set(unbound "")
foreach(name ${NAMES})
  if(NOT symbols MATCHES " UND ${name}@${VERSION} ")
    list(APPEND unbound ${name})
  endif()
endforeach()
if(unbound)
  message(FATAL_ERROR "${PROGRAM} does not bind ${unbound} to version ${VERSION}")
endif()
message("${PROGRAM} binds ${NAMES} to ${VERSION}")
