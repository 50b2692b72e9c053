# `cpack -G DEB` in a build folder makes the program's Debian package from
# what the component "curvix" installs: the program, its display module,
# the toolkit's bitmaps, the desktop entry, icon, metainfo and man page.
# The libraries it needs are found by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME curvix)
set(CPACK_PACKAGE_VENDOR "The Curvix developers")
set(CPACK_PACKAGE_CONTACT "The Curvix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast function plotter")
set(CPACK_PACKAGE_DESCRIPTION "Curvix plots up to two functions of x typed as expressions.
Zoom by dragging a box or with the wheel, pan with the arrow keys, lock
both axes to the same scale, and read the coordinates and both function
values under the pointer. From the command line it also writes pictures
of its window as PNG, without a display.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY curvix)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};curvix;curvix;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# the toolkit's faces; without them fontconfig's default face stands in
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
include(CPack)
