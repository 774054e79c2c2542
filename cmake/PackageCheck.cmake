# Read by cpack before it makes the packages: a Debian package installs under /usr, and the
# binary's installed data folder and the manual page's FILES section come from the prefix the
# build was configured with, so a build for another prefix cannot make one.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian packages need a build configured with -DCMAKE_INSTALL_PREFIX=/usr, "
                      "not ${CPACK_PACKAGING_INSTALL_PREFIX} (scripts/package.sh makes one)")
endif()
