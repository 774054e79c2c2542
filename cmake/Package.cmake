# The Debian package: `cpack -G DEB` in a build folder makes glasswing_<version>_<arch>.deb of
# what `cmake --install` installs, under /usr, with its library dependencies worked out by
# dpkg-shlibdeps. The binary finds its tracks relative to itself, so any prefix works.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glasswing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glasswing developers")
set(CPACK_PACKAGE_CONTACT "The Glasswing developers <glasswing@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "musicdisk of six tracks in a skinned, translucent window")
set(CPACK_PACKAGE_DESCRIPTION "Glasswing plays six built-in tracks in a borderless, shaped window with
an OpenGL scene of waving titles, gears and a credits scroller. It answers the
media keys and MPRIS and remembers the track and the window position.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GLASSWING_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
