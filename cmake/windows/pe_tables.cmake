# pe_table(<var> <file> <heading> <line-regex>): the names of one table of
# `objdump -p <file>` (OBJDUMP): the lines after the heading, up to the next
# empty line, that match line-regex, which matches what precedes the name.
# Empty when the heading is missing.
function(pe_table var file heading line)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE dump RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  set(names "")
  string(FIND "${dump}" "${heading}" start)
  if(NOT start EQUAL -1)
    string(SUBSTRING "${dump}" ${start} -1 table)
    string(FIND "${table}" "\n\n" end)
    string(SUBSTRING "${table}" 0 ${end} table)
    string(REGEX MATCHALL "\n${line}[^\n]+" entries "${table}")
    foreach(entry ${entries})
      string(REGEX REPLACE "^\n${line}" "" name "${entry}")
      list(APPEND names ${name})
    endforeach()
  endif()
  set(${var} ${names} PARENT_SCOPE)
endfunction()
