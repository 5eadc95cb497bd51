# velmora_gui_program(name DESCRIPTION text ICON file [ADMINISTRATOR]) for a
# program made by add_executable: it draws through the Qt backend when that is
# built, or in a Windows build through native windows as a windowed (not
# console) program with its version resource, manifest and icon, and reads the
# shipped resources.
function(velmora_gui_program name)
  cmake_parse_arguments(P "ADMINISTRATOR" "DESCRIPTION;ICON" "" ${ARGN})
  if(TARGET velmora_ui_qt)
    target_link_libraries(${name} PRIVATE velmora_ui_qt)
    target_compile_definitions(${name} PRIVATE VELMORA_HAVE_QT)
  endif()
  if(TARGET velmora_ui_win32)
    target_link_libraries(${name} PRIVATE velmora_ui_win32)
    target_compile_definitions(${name} PRIVATE VELMORA_HAVE_WIN32)
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  set(administrator "")
  if(P_ADMINISTRATOR)
    set(administrator ADMINISTRATOR)
  endif()
  velmora_windows_resources(${name} DESCRIPTION "${P_DESCRIPTION}" ICON "${P_ICON}" ${administrator})
  add_dependencies(${name} velmora_resources)
endfunction()

# velmora_windows_resources(target DESCRIPTION text): the version resource and
# manifest of a shipped program or DLL (cmake/VelmoraWindows.cmake). Elsewhere
# the platform reports the build's version and there is nothing to add.
if(NOT COMMAND velmora_windows_resources)
  function(velmora_windows_resources)
  endfunction()
endif()
