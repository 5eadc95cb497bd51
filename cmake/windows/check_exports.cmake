# cmake -DOBJDUMP=... -DDLL=... -DHEADERS=a.h|b.h [-DCPP_NAMES=name=mangled|...]
#       [-DALIASES=export=symbol|...] [-DDECORATED=ON] -P check_exports.cmake
# The DLL's export table holds exactly the functions its headers declare, by
# their plain names; with DECORATED (i386) a function of the Windows API
# convention by its decorated name, _Name@bytes, bytes from its argument
# types. A function the header exports under its C++ name is listed in
# CPP_NAMES with that name; ALIASES name further exports.
include(${CMAKE_CURRENT_LIST_DIR}/header_exports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pe_tables.cmake)
string(REPLACE "|" ";" HEADERS "${HEADERS}")
string(REPLACE "|" ";" CPP_NAMES "${CPP_NAMES}")
string(REPLACE "|" ";" ALIASES "${ALIASES}")
header_exports(functions ${HEADERS})
set(expected "")
foreach(item ${functions})
  split_export(${item})
  if(DECORATED AND export_convention STREQUAL "stdcall")
    list(APPEND expected "_${export_name}@${export_bytes}")
  else()
    list(APPEND expected ${export_name})
  endif()
endforeach()
foreach(pair ${CPP_NAMES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 plain)
  list(GET pair 1 mangled)
  list(TRANSFORM expected REPLACE "^${plain}$" "${mangled}")
endforeach()
foreach(alias ${ALIASES})
  string(REGEX REPLACE "=.*" "" alias "${alias}")
  list(APPEND expected "${alias}")
endforeach()

pe_table(exported ${DLL} "[Ordinal/Name Pointer] Table" "\t\\[ *[0-9]+\\] ")
if(NOT exported)
  message(FATAL_ERROR "${DLL} exports nothing")
endif()

list(LENGTH expected expected_count)
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
message("${DLL}: ${expected_count} header functions")
if(missing OR extra OR expected_count EQUAL 0)
  message(FATAL_ERROR "not exported: ${missing}\nexported beyond the headers: ${extra}")
endif()
