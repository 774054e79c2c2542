# The Debian packages, one for each install component (see data/): `cpack -G DEB` in a build
# folder configured with -DCMAKE_INSTALL_PREFIX=/usr makes glasswing_<version>_<arch>.deb, the
# program with its menu entry, icons, metadata and manual page, its library dependencies worked
# out by dpkg-shlibdeps, and glasswing-data_<version>_all.deb, the tracks, which it depends on.
# scripts/package.sh configures such a build with Debian's hardening flags and checks the
# packages with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glasswing)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Glasswing developers")
set(CPACK_PACKAGE_CONTACT "The Glasswing developers <glasswing@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GLASSWING_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
# The manual page names the installed data folder, and the binary looks there: both follow the
# configured prefix, so a package for /usr needs a build for /usr.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME glasswing)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "glasswing-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "musicdisk in a skinned, translucent window
Glasswing plays a disk of tracks in a borderless, shaped window with an
OpenGL scene of waving titles, gears and a credits scroller: its six
built-in tracks, or a musician's own disk of tracker modules, Ogg Vorbis,
Opus and FLAC. It answers the media keys and MPRIS and remembers the track
and the window position.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME glasswing-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# Up to 1.0.0 the tracks came in the one glasswing package: this one takes them over from it.
set(CPACK_DEBIAN_DATA_PACKAGE_REPLACES "glasswing (<< 1.1.0)")
set(CPACK_DEBIAN_DATA_PACKAGE_BREAKS "glasswing (<< 1.1.0)")
set(CPACK_DEBIAN_DATA_DESCRIPTION "tracks of the Glasswing musicdisk
The six Ogg Vorbis tracks that the Glasswing musicdisk plays, composed by the
project's own synthesizer when it is built.")
include(CPack)
