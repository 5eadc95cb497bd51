# The built Windows programs (under Wine, in a cross build): each one's result on
# a machine without controllers, run in an empty folder, and the rights its
# manifest asks for.
function(velmora_no_controller_check name program exit_code output)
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

# Programs that change drivers, the machine's display bindings or the settings
# kept in the machine's part of the registry ask Windows for administrator
# rights when they start; the others run as their caller.
foreach(entry Velmora=requireAdministrator capscreenmap=requireAdministrator capfltsetup=requireAdministrator
              drvclean=requireAdministrator capcheck=asInvoker capctl=asInvoker)
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 program)
  list(GET entry 1 level)
  add_test(NAME ${program}_manifest_asks_for_${level}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DLEVEL=${level}
            -P ${VELMORA_WINDOWS_DIR}/check_manifest.cmake)
endforeach()
