# The Debian package (cpack -G DEB in the build folder): both programs, their
# private libraries (the conversion library and the QR reader) in
# ${VANTREL_PRIVATE_LIBDIR}, the desktop file, the icon, a manual page for
# each program, the copyright file and the changelog. The programs come
# stripped; their debug information goes into vantrel-dbgsym. Decisions and
# the remaining lintian warnings: docs/DEVELOPING.md, "Debian package".

set(VANTREL_MAINTAINER "vantrel developers <vantrel@users.noreply.github.com>" CACHE STRING
  "The package's maintainer, also named in its changelog and copyright file")

set(pkg_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${pkg_dir}/copyright @ONLY)
install(FILES ${pkg_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The changelog of the native package, written from the release notes.
add_custom_command(OUTPUT ${pkg_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/docs/CHANGES.md -DOUT=${pkg_dir}/changelog
    -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${VANTREL_MAINTAINER}
    -P ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMAND gzip -9nf ${pkg_dir}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/CHANGES.md ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMENT "Writing the package's changelog from docs/CHANGES.md"
  VERBATIM)
add_custom_target(vantrel-changelog ALL DEPENDS ${pkg_dir}/changelog.gz)
install(FILES ${pkg_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VANTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print-and-cut converter: PDF and AI pages to cutter files")
set(CPACK_PACKAGE_DESCRIPTION [=[
vantrel opens a PDF or Illustrator (AI) page whose layers hold
registration marks, kiss-cut and through-cut paths, reads those layers'
vector paths, cleans and orders them for the tool, measures and previews
the job, and writes a file for the selected machine: GP-GL, DMPL,
HP-GL/2, merged-run HP-GL, TSF, Tajima DST, MPF or a layered PDF. It can
also add registration marks, trace contour cuts around a page's art, read
the job's QR code, send the job to a cutter and watch a hot folder.

The package holds the Qt desktop program vantrel and the command-line
program vantrel-cli, which converts pages in batches and prints the job
report as text or JSON.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The run-time libraries are found from the programs themselves; the
# private ones through their RUNPATH, inside the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs and libraries; the debug information in
# vantrel-dbgsym_<version>_<arch>.ddeb, found by the build ids.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
