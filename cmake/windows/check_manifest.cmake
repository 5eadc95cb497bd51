# cmake -DPROGRAM=file.exe -DLEVEL=asInvoker|requireAdministrator -DARCHITECTURE=amd64|x86 -P check_manifest.cmake
# The execution level that the program's embedded manifest asks Windows for,
# its DPI awareness, and the processor architecture it declares for the program itself.
file(STRINGS ${PROGRAM} levels REGEX "requestedExecutionLevel")
if(NOT levels)
  message(FATAL_ERROR "${PROGRAM} carries no manifest with an execution level")
endif()
string(REGEX MATCH "level=\"([A-Za-z]+)\"" ignored "${levels}")
if(NOT CMAKE_MATCH_1 STREQUAL LEVEL)
  message(FATAL_ERROR "${PROGRAM} asks for ${CMAKE_MATCH_1}, expected ${LEVEL}")
endif()
# Per-monitor DPI awareness: windows at their monitor's DPI, monitor rectangles in physical pixels.
file(STRINGS ${PROGRAM} awareness REGEX "dpiAwareness")
if(NOT awareness MATCHES "PerMonitorV2")
  message(FATAL_ERROR "${PROGRAM} does not declare per-monitor DPI awareness (v2)")
endif()
file(STRINGS ${PROGRAM} identity REGEX "assemblyIdentity type=\"win32\" name=\"Velmora")
string(REGEX MATCH "processorArchitecture=\"([A-Za-z0-9_*]+)\"" ignored "${identity}")
if(NOT CMAKE_MATCH_1 STREQUAL ARCHITECTURE)
  message(FATAL_ERROR "${PROGRAM} declares processor architecture \"${CMAKE_MATCH_1}\", expected ${ARCHITECTURE}")
endif()
