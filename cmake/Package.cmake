# The Debian package (cpack -G DEB in the build folder): both programs, the
# QR reader library, the desktop file, the icon and the man page of
# vantrel-cli, written from its --help at build time.
include(GNUInstallDirs)

if(TARGET vantrel-cli)
  set(manpage ${CMAKE_BINARY_DIR}/vantrel-cli.1)
  add_custom_command(OUTPUT ${manpage}.gz
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-manpage $<TARGET_FILE:vantrel-cli> ${PROJECT_VERSION} ${manpage}
    COMMAND gzip -9nf ${manpage}
    DEPENDS vantrel-cli ${CMAKE_SOURCE_DIR}/scripts/make-manpage
    COMMENT "Writing the man page of vantrel-cli")
  add_custom_target(vantrel_manpage ALL DEPENDS ${manpage}.gz)
  install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vantrel maintainers <vantrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print-and-cut converter: PDF and AI pages to cutter files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The run-time libraries are found from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
