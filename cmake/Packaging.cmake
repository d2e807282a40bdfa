# `make package`: one Debian package of everything `make install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zbcombine)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zbcombine maintainers <maintainers@zbcombine.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "combine printed-circuit-board layout projects into one panel")
set(CPACK_PACKAGE_DESCRIPTION
    "ZBD Combiner keeps a job of layout projects (*.zbd), each with a rotation and
a repeat count, and combines every copy into one panel project: placed in
columns with gaps, each with a name prefix of its own. The window is
ZARuderodu; zbcombine does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin to open at all; Qt's libraries only recommend one.
if(ZB_BUILD_UI)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-qpa-plugins)
endif()
include(CPack)
