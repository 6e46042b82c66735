# Read by cpack before it packages. The package's paths (/usr/lib/quorvel, /etc/xdg) come from the
# install prefix the build was configured with; a package of a /usr/local build would be wrong.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_QUORVEL_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "The Debian package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
        "(this one has ${CPACK_QUORVEL_INSTALL_PREFIX}); scripts/build-deb.sh makes such a build.")
endif()
