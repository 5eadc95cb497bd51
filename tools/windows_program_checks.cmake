# The built Windows programs (under Wine, in a cross build): each one's result on
# a machine without controllers, run in an empty folder, and the rights and
# processor architecture its manifest declares. The i386 build checks its own
# programs only.
set(velmora_i386_programs capcheck capscreenmap)
function(velmora_no_controller_check name program exit_code output)
  if(VELMORA_WINDOWS_I386 AND NOT program IN_LIST velmora_i386_programs)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DARGS=${ARGN}" -DEXIT=${exit_code}
            "-DOUTPUT=${output}" -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/checks/${name}
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -P ${VELMORA_WINDOWS_DIR}/check_program.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 180)
endfunction()

foreach(mode check default previous update digitizer)
  velmora_no_controller_check(capcheck_${mode}_without_controllers capcheck 1 "" ${mode})
endforeach()
velmora_no_controller_check(resfiltcheck_without_controllers resfiltcheck 1 "There is no touch panel.")
velmora_no_controller_check(beepcheck_without_controllers beepcheck 0 "There is no touch panel beep.")
velmora_no_controller_check(drvclean_without_controllers drvclean 1 "" 7 remove)
velmora_no_controller_check(drvclean_type_0_without_controllers drvclean 0 "" 0 force)
velmora_no_controller_check(capfltsetup_without_controllers capfltsetup 0 "")
velmora_no_controller_check(capctl_list_without_controllers capctl 0 "no PCT controllers" list)
# The mapping tool has no panel to map: it ends at once, without a window.
velmora_no_controller_check(capscreenmap_without_controllers capscreenmap 0 "")

# "default" takes the displays, whose areas go to "SOFTWARE\PVelmora" for the
# filter driver: in the 64-bit view from either build. The other run of
# "default" writes the same key and waits.
add_test(NAME capcheck_stores_display_areas_in_the_64_bit_view
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:capcheck> -DARGS=default "-DKEY=HKLM\\SOFTWARE\\PVelmora"
          -DVALUE=A0UEJLNA -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/checks/display_areas_view
          "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" -P ${VELMORA_WINDOWS_DIR}/check_registry_view.cmake)
set_tests_properties(capcheck_stores_display_areas_in_the_64_bit_view capcheck_default_without_controllers
  PROPERTIES RESOURCE_LOCK display_areas_key)

# Programs that change drivers, the machine's display bindings or the settings
# kept in the machine's part of the registry ask Windows for administrator
# rights when they start; the others run as their caller.
foreach(entry Velmora=requireAdministrator capscreenmap=requireAdministrator capfltsetup=requireAdministrator
              drvclean=requireAdministrator capcheck=asInvoker capctl=asInvoker)
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 program)
  list(GET entry 1 level)
  if(VELMORA_WINDOWS_I386 AND NOT program IN_LIST velmora_i386_programs)
    continue()
  endif()
  add_test(NAME ${program}_manifest_asks_for_${level}_on_${VELMORA_ARCHITECTURE}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DLEVEL=${level}
            -DARCHITECTURE=${VELMORA_ARCHITECTURE} -P ${VELMORA_WINDOWS_DIR}/check_manifest.cmake)
endforeach()
