# `cpack -G DEB` in a build folder makes the program's Debian package from
# what the component "curvix" installs: the program, its display module,
# the toolkit's bitmaps, the desktop entry, icon, metainfo, the man page and
# the package's own documents (copyright, changelog).
# The libraries it needs are found by dpkg-shlibdeps (package dpkg-dev).
set(CURVIX_MAINTAINER "The Curvix developers <curvix@curvix.io>" CACHE STRING
    "Maintainer of the Debian package (name <address>)")

# Debian keeps man pages and changelogs compressed, without a time stamp in
# the gzip header so that two builds give the same package.
set(curvix_doc_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${curvix_doc_dir}/changelog @ONLY)
set(curvix_gzipped)
foreach(pair "${PROJECT_SOURCE_DIR}/app/curvix.1|curvix.1.gz" "${curvix_doc_dir}/changelog|changelog.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${curvix_doc_dir}/${to}
    COMMAND gzip -9nc ${from} > ${curvix_doc_dir}/${to}
    DEPENDS ${from} VERBATIM)
  list(APPEND curvix_gzipped ${curvix_doc_dir}/${to})
endforeach()
add_custom_target(curvix_docs ALL DEPENDS ${curvix_gzipped})
# packing builds the program alone (scripts/package.sh); its documents come with it
add_dependencies(curvix curvix_docs)
include(GNUInstallDirs)
install(FILES ${curvix_doc_dir}/curvix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${curvix_doc_dir}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curvix)

set(CPACK_PACKAGE_NAME curvix)
set(CPACK_PACKAGE_VENDOR "The Curvix developers")
set(CPACK_PACKAGE_CONTACT "${CURVIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CURVIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small, fast function plotter")
set(CPACK_PACKAGE_DESCRIPTION "Curvix plots up to two functions of x typed as expressions.
Zoom by dragging a box or with the wheel, pan with the arrow keys or by
dragging, step back and forth through the views, lock both axes to the
same scale, show a numbered grid, draw the curves exactly, and read the
coordinates and both function values under the pointer, with roots,
extrema and crossings marked near it. Ctrl+S saves the plot as a figure
for a report (PDF and PNG), Ctrl+Shift+C copies the command line that
draws it again.
From the command line it writes pictures of the window, or figures of the
plot alone with title, axis labels and legend, as PNG, SVG or PDF,
without a display.")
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
