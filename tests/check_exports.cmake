# Fails unless the library exports exactly the factory and the KCustomData members: every member a host
# calls, and no copy constructor (a copy would share the record's strings).
execute_process(COMMAND nm -D --defined-only -C ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
set(required
  "KGetPresetReader"
  "Kestrune::KCustomData::KCustomData()"
  "Kestrune::KCustomData::~KCustomData()"
  "Kestrune::KCustomData::KCustomData(Kestrune::KCustomData&&)"
  "Kestrune::KCustomData::operator=(Kestrune::KCustomData const&)"
  "Kestrune::KCustomData::operator=(Kestrune::KCustomData&&)"
  "Kestrune::KCustomData::SetName(char16_t const*)"
  "Kestrune::KCustomData::SetData(char16_t const*)"
  "Kestrune::KCustomData::GetName(char16_t*, unsigned int*) const"
  "Kestrune::KCustomData::GetData(char16_t*, unsigned int*) const")
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] (.*)$")
    set(symbol "${CMAKE_MATCH_1}")
    if(symbol MATCHES "^(_init|_fini|_edata|_end|__bss_start)$" OR symbol MATCHES "@")
      continue()
    endif()
    list(FIND required "${symbol}" index)
    if(index EQUAL -1)
      message(FATAL_ERROR "unexpected exported symbol: ${symbol}")
    endif()
    list(APPEND exported "${symbol}")
  endif()
endforeach()
foreach(symbol ${required})
  list(FIND exported "${symbol}" index)
  if(index EQUAL -1)
    message(FATAL_ERROR "not exported: ${symbol}")
  endif()
endforeach()
message(STATUS "exports ok")
