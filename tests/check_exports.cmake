# Fails unless the library exports exactly the factory and the KCustomData members: every member a host
# calls, and no copy constructor (a copy would share the record's strings). The symbols are the ELF
# dynamic ones (nm -D), or with OBJDUMP given a DLL's export table (objdump -p), demangled by CXXFILT.
if(OBJDUMP)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
  endif()
  # The names follow "[Ordinal/Name Pointer] Table", one "[ n] name" per line; brackets would keep
  # CMake from splitting the lines into a list.
  string(REPLACE "[" "<" table "${table}")
  string(REPLACE "]" ">" table "${table}")
  string(REGEX MATCH "<Ordinal/Name Pointer> Table\n([ \t]+<[ 0-9]+> [^\n]+\n?)*" names "${table}")
  string(REGEX MATCHALL "<[ 0-9]+> [^\n]+" entries "${names}")
  set(mangled "")
  foreach(entry ${entries})
    string(REGEX REPLACE "^<[ 0-9]+> " "" entry "${entry}")
    string(APPEND mangled "${entry}\n")
  endforeach()
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/plugin_exports.txt "${mangled}")
  execute_process(COMMAND ${CXXFILT} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/plugin_exports.txt
                  OUTPUT_VARIABLE demangled RESULT_VARIABLE rc)
  set(symbols "")
  string(REPLACE "\n" ";" list "${demangled}")
  foreach(symbol ${list})
    if(symbol)
      string(APPEND symbols "0 T ${symbol}\n")
    endif()
  endforeach()
else()
  execute_process(COMMAND nm -D --defined-only -C ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "reading the exports of ${LIBRARY} failed")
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
