# The Windows build (cross-built with MinGW-w64): the native platform backend,
# no Qt, no simulated machine. Programs and DLLs carry the C and C++ runtimes
# inside, so an installed suite needs no MinGW DLLs beside it.
set(VELMORA_BUILD_QT OFF CACHE BOOL "" FORCE)
set(VELMORA_BUILD_BENCH OFF CACHE BOOL "" FORCE)
add_link_options(-static -static-libgcc -static-libstdc++)
# DLLs are named as Windows programs look for them: caplib.dll, not libcaplib.dll.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")
# The i386 build (cmake/toolchain-mingw-w64-i686.cmake) makes the i386
# deliverables only: caplib, capcheck and capscreenmap, reslib, which the
# mapping tool links, and their tests.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VELMORA_WINDOWS_I386 ON)
  set(VELMORA_ARCHITECTURE x86)
else()
  set(VELMORA_WINDOWS_I386 OFF)
  set(VELMORA_ARCHITECTURE amd64)
endif()
# The Windows 7 API level: raw input, the configuration manager and SetupAPI as used here.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)

# Header-only libraries come from the build machine's packages; only their own
# folders are put on the include path, never the host's whole /usr/include.
set(velmora_host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir CLI nlohmann)
  if(NOT EXISTS ${velmora_host_headers}/${dir})
    file(MAKE_DIRECTORY ${velmora_host_headers})
    file(CREATE_LINK /usr/include/${dir} ${velmora_host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${velmora_host_headers})

# GoogleTest from its Debian source package, built for Windows.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# velmora_windows_resources(target DESCRIPTION text [ICON file] [ADMINISTRATOR]):
# the version resource every shipped program and DLL carries, for programs the
# application manifest (true version reporting, common controls 6, DPI
# awareness; with ADMINISTRATOR it asks for elevation), and the icon Windows
# shows for the file.
set(VELMORA_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
function(velmora_windows_resources name)
  cmake_parse_arguments(P "ADMINISTRATOR" "DESCRIPTION;ICON" "" ${ARGN})
  get_target_property(type ${name} TYPE)
  set(VELMORA_DESCRIPTION "${P_DESCRIPTION}")
  set(VELMORA_INTERNAL_NAME ${name})
  set(manifest "")
  if(type STREQUAL "SHARED_LIBRARY")
    set(VELMORA_FILE_NAME ${name}.dll)
    set(VELMORA_FILE_TYPE VFT_DLL)
    set(VELMORA_MANIFEST_LINE "")
  else()
    set(VELMORA_FILE_NAME ${name}.exe)
    set(VELMORA_FILE_TYPE VFT_APP)
    if(P_ADMINISTRATOR)
      set(VELMORA_EXECUTION_LEVEL requireAdministrator)
    else()
      set(VELMORA_EXECUTION_LEVEL asInvoker)
    endif()
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${name}.manifest)
    configure_file(${VELMORA_WINDOWS_DIR}/velmora.manifest.in ${manifest} @ONLY)
    set(VELMORA_MANIFEST_LINE "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"")
  endif()
  set(VELMORA_ICON_LINE "")
  if(P_ICON)
    set(VELMORA_ICON_LINE "1 ICON \"${P_ICON}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}_version.rc)
  configure_file(${VELMORA_WINDOWS_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${name} PRIVATE ${rc})
  # The resource compiler does not report the files it embeds: a changed
  # manifest or icon must still rebuild the resource.
  set(embedded ${manifest} ${P_ICON})
  if(embedded)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${embedded}")
  endif()
endfunction()

# velmora_export_check(dll HEADERS ... [CPP_NAMES name=mangled ...] [ALIASES export=symbol ...]):
# a test that the DLL exports exactly its headers' functions: by their plain
# names, on i386 those of the Windows API convention decorated (_Name@bytes);
# a function of the default convention under its C++ name (CPP_NAMES), and
# the further names ALIASES gives.
function(velmora_export_check dll)
  cmake_parse_arguments(E "" "" "HEADERS;CPP_NAMES;ALIASES" ${ARGN})
  # Lists travel to the script with '|' between items.
  string(REPLACE ";" "|" headers "${E_HEADERS}")
  string(REPLACE ";" "|" cpp_names "${E_CPP_NAMES}")
  string(REPLACE ";" "|" aliases "${E_ALIASES}")
  add_test(NAME ${dll}_exports_match_its_headers
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${dll}> "-DHEADERS=${headers}"
            "-DCPP_NAMES=${cpp_names}" "-DALIASES=${aliases}" -DDECORATED=${VELMORA_WINDOWS_I386}
            -P ${VELMORA_WINDOWS_DIR}/check_exports.cmake)
endfunction()

# velmora_def_exports(dll HEADERS ... [CPP_NAMES ...] [ALIASES ...] [NOT_IMPORTED name ...]):
# the DLL's export table as velmora_export_check expects it, written from its
# headers into a .def file, and that check. NOT_IMPORTED names are exported
# but left out of the import library, so that a program linking this DLL and
# another that exports the same name binds that name to the other.
include(${VELMORA_WINDOWS_DIR}/header_exports.cmake)
function(velmora_def_exports dll)
  cmake_parse_arguments(D "" "" "HEADERS;CPP_NAMES;ALIASES;NOT_IMPORTED" ${ARGN})
  header_exports(functions ${D_HEADERS})
  set(text "LIBRARY ${dll}.dll\nEXPORTS\n")
  foreach(item ${functions})
    split_export(${item})
    set(symbol ${export_name})
    foreach(pair ${D_CPP_NAMES})
      if(pair MATCHES "^${export_name}=(.*)$")
        set(symbol ${CMAKE_MATCH_1})
      endif()
    endforeach()
    set(decorated "")
    if(VELMORA_WINDOWS_I386 AND export_convention STREQUAL "stdcall")
      # The compiler's symbol (ld adds the leading underscore), exported and
      # imported under the decorated name itself.
      set(symbol "${export_name}@${export_bytes}")
      set(decorated " == _${export_name}@${export_bytes}")
    endif()
    set(private "")
    if(export_name IN_LIST D_NOT_IMPORTED)
      set(private " PRIVATE")
    endif()
    string(APPEND text "  ${symbol}${private}${decorated}\n")
  endforeach()
  foreach(alias ${D_ALIASES})
    string(REPLACE "=" ";" alias ${alias})
    list(GET alias 0 export)
    list(GET alias 1 symbol)
    string(APPEND text "  \"${export}\" = ${symbol}\n")
  endforeach()
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${dll}.def)
  # Written only when it changes, so that an unchanged header links nothing again.
  set(old "")
  if(EXISTS ${def})
    file(READ ${def} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${def} "${text}")
  endif()
  target_sources(${dll} PRIVATE ${def})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${D_HEADERS})
  velmora_export_check(${dll} HEADERS ${D_HEADERS} CPP_NAMES ${D_CPP_NAMES} ALIASES ${D_ALIASES})
endfunction()
