# Installs the plug-in, the host stand-ins, the headers, a CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS KXMLPresetReader ruvofoundation ruvoproperties mirelcore kxml_interfaces
  EXPORT KXMLPresetReaderTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KXMLPresetReader
  FILES_MATCHING PATTERN "*.h")
foreach(lib mirelcore ruvofoundation ruvoproperties)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/${lib}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KXMLPresetReader/host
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
configure_file(${PROJECT_SOURCE_DIR}/cmake/KXMLPresetReader.pc.in ${PROJECT_BINARY_DIR}/KXMLPresetReader.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/KXMLPresetReader.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
