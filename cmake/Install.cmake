# Installs the plug-in, the host stand-ins, the headers, a CMake package and a pkg-config file. The
# installed tree may be moved or installed under any prefix: nothing in it names the prefix.
include(CMakePackageConfigHelpers)

# Installed binaries find the libraries beside them through a run path relative to themselves, so a
# host and kpreset start with no environment variables set.
file(RELATIVE_PATH kxml_bin_to_lib /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(KXMLPresetReader ruvofoundation ruvoproperties PROPERTIES INSTALL_RPATH "$ORIGIN")
if(TARGET kpreset)
  set_target_properties(kpreset PROPERTIES INSTALL_RPATH "$ORIGIN/${kxml_bin_to_lib}")
endif()

install(TARGETS KXMLPresetReader ruvofoundation ruvoproperties mirelcore kxml_interfaces
  EXPORT KXMLPresetReaderTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KXMLPresetReader
  FILES_MATCHING PATTERN "*.h")
# Each host library's headers keep their folder: "ruvofoundation/KStrings.h", as in the build tree.
foreach(lib mirelcore ruvofoundation ruvoproperties)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/${lib}/include/${lib} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KXMLPresetReader
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(EXPORT KXMLPresetReaderTargets NAMESPACE KXMLPresetReader::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KXMLPresetReader)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KXMLPresetReaderConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KXMLPresetReaderConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KXMLPresetReader)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KXMLPresetReaderConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KXMLPresetReaderConfig.cmake ${PROJECT_BINARY_DIR}/KXMLPresetReaderConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/KXMLPresetReader)
# The pkg-config file finds the prefix from its own place (${pcfiledir}).
file(RELATIVE_PATH KXML_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KXML_PC_TO_PREFIX "${KXML_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/KXMLPresetReader.pc.in ${PROJECT_BINARY_DIR}/KXMLPresetReader.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/KXMLPresetReader.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
