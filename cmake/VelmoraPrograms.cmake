# velmora_gui_program(name) for a program made by add_executable: it draws
# through the Qt backend when that is built and reads the shipped resources.
function(velmora_gui_program name)
  if(TARGET velmora_ui_qt)
    target_link_libraries(${name} PRIVATE velmora_ui_qt)
    target_compile_definitions(${name} PRIVATE VELMORA_HAVE_QT)
  endif()
  add_dependencies(${name} velmora_resources)
endfunction()

# velmora_windows_resources(target DESCRIPTION text): the version resource and
# manifest of a shipped program or DLL (cmake/VelmoraWindows.cmake). Elsewhere
# the platform reports the build's version and there is nothing to add.
if(NOT COMMAND velmora_windows_resources)
  function(velmora_windows_resources)
  endfunction()
endif()
