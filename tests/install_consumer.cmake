# Installs the build into a scratch prefix and moves the installed tree elsewhere, then, with no
# LD_LIBRARY_PATH: builds and runs a host project with find_package, compiles, links and runs the same
# host with exactly the flags pkg-config prints, and runs the installed kpreset.
#   BUILD_DIR  the build to install    SOURCE_DIR  the consumer project    WORK_DIR  scratch folder
#   PRESET     a preset file the consumer reads    CXX  the C++ compiler
set(installed ${WORK_DIR}/installed)
set(prefix ${WORK_DIR}/moved)
file(REMOVE_RECURSE ${WORK_DIR})
unset(ENV{LD_LIBRARY_PATH})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${installed})
# Nothing in the tree may name the prefix it was installed to.
file(RENAME ${installed} ${prefix})

run("configure with find_package" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/consumer -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_CXX_COMPILER=${CXX})
run("build with find_package" ${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run("run the find_package consumer" ${WORK_DIR}/consumer/consumer ${PRESET})
run("run the interface contract host" ${WORK_DIR}/consumer/interface_contract)

find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB_RECURSE pcfile ${prefix}/*/KXMLPresetReader.pc)
get_filename_component(pcdir "${pcfile}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs KXMLPresetReader OUTPUT_VARIABLE flags RESULT_VARIABLE rc
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know KXMLPresetReader")
endif()
if(NOT flags MATCHES "${prefix}/")
  message(FATAL_ERROR "pkg-config's flags do not name the tree's own place: ${flags}")
endif()
separate_arguments(flag_list UNIX_COMMAND "${flags}")
run("build with pkg-config's flags" ${CXX} -std=c++17 -Wall -Wextra -Werror ${SOURCE_DIR}/main.cpp ${flag_list}
    -o ${WORK_DIR}/consumer_pkgconfig)
run("run the pkg-config consumer" ${WORK_DIR}/consumer_pkgconfig ${PRESET})

if(EXISTS ${prefix}/bin/kpreset)
  run("run the installed kpreset" ${prefix}/bin/kpreset show ${PRESET})
endif()
file(REMOVE_RECURSE ${WORK_DIR})
