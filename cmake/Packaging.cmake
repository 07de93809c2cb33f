# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a configured build
# tree, or `cmake --workflow --preset package`. Everything that is installed goes into the one
# package, so a program or page added to the install rules is packaged without a change here.

install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(PLECTRA_PACKAGE_MAINTAINER "Plectra maintainers <maintainers@users.noreply.c-seed-215fcf86.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "plectra")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a guitar tab into music for ZZT's #PLAY statement")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Plectra is a full-screen terminal program for people who make ZZT games. Pick\n"
    "one of six tab lines and type fret numbers, and Plectra writes the guitar tab\n"
    "and turns every note into the music text of ZZT's #PLAY statement, with the\n"
    "signs that move the octave. It saves and loads tunes, exports the tab and the\n"
    "code, prints the #PLAY line and shows a help file, in a terminal of at least\n"
    "80 x 25 that it treats as the colour text screen of a PC.\n"
    ".\n"
    "plectra-zzt checks, splits and packages the music for a ZZT world.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Programs and shared objects are stripped in the package; the build tree keeps its symbols.
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")  # plectra_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLECTRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")  # with the other music and tab editors
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link, with their versions, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# P prints through the CUPS client programs, which the rest of the program does without.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# Files 0644, programs and directories 0755, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# After CPack has installed into its staging tree: manual pages compressed and the changelog
# added, as Debian ships them.
set(PLECTRA_PACKAGE_CHANGELOG "${PROJECT_SOURCE_DIR}/packaging/changelog")
configure_file(cmake/PackageStaging.cmake.in "${PROJECT_BINARY_DIR}/PackageStaging.cmake" @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_BINARY_DIR}/PackageStaging.cmake")

include(CPack)
