# Installing the program as a Linux desktop program, and its Debian package.
#
#   cmake --install <build>                (DESTDIR=... stages it elsewhere)
#   cmake --build <build> --target package (CPack, a .deb)
#
# The program goes to <prefix>/bin, its manual to <prefix>/share/morvane
# (where the help window looks), with a desktop entry, the icon in the hicolor
# theme, the MIME type of measurement files (*.cyc), an AppStream metainfo
# file and a manual page.

include(GNUInstallDirs)

set(MORVANE_DESKTOP_ID org.morvane.Morvane)
set(MORVANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# What the program needs to know of its build: version and install layout.
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
               ${CMAKE_BINARY_DIR}/generated/app/build_info.h @ONLY)
add_library(morvane_build_info INTERFACE)
target_include_directories(morvane_build_info INTERFACE ${CMAKE_BINARY_DIR}/generated)

install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/morvane-help.html
        DESTINATION ${CMAKE_INSTALL_DATADIR}/morvane)
install(FILES ${MORVANE_PACKAGING_DIR}/${MORVANE_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORVANE_PACKAGING_DIR}/${MORVANE_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MORVANE_PACKAGING_DIR}/${MORVANE_DESKTOP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${MORVANE_DESKTOP_ID}.xml)

# The icon: the SVG and the PNGs rendered from it (tools/render-icons.sh).
set(MORVANE_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${MORVANE_PACKAGING_DIR}/icons/morvane.svg
        DESTINATION ${MORVANE_ICON_DIR}/scalable/apps RENAME ${MORVANE_DESKTOP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${MORVANE_PACKAGING_DIR}/icons/morvane-${size}.png
            DESTINATION ${MORVANE_ICON_DIR}/${size}x${size}/apps RENAME ${MORVANE_DESKTOP_ID}.png)
endforeach()

# The manual page, compressed as Debian wants it (-n: no time stamp, so that
# the same page gives the same bytes).
# The same for the change log that Debian wants beside the copyright file.
set(MORVANE_GZIPPED)
foreach(name morvane.1 changelog)
    set(gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -9 -n -c ${MORVANE_PACKAGING_DIR}/${name} > ${gzipped}
        DEPENDS ${MORVANE_PACKAGING_DIR}/${name}
        VERBATIM)
    list(APPEND MORVANE_GZIPPED ${gzipped})
endforeach()
add_custom_target(morvane_packaging_files DEPENDS ${MORVANE_GZIPPED})
add_dependencies(morvane morvane_packaging_files)
install(FILES ${CMAKE_BINARY_DIR}/packaging/morvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${MORVANE_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/morvane)

# Debian package. Library dependencies come from dpkg-shlibdeps; Qt's
# platform plugins and a font are not linked, but without them the program
# does not start on a fresh machine, so they are listed.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR "Morvane developers")
# The maintainer named in the package; a lab that builds its own package
# may put its own address here.
set(MORVANE_PACKAGE_CONTACT "Morvane developers <morvane@example.org>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${MORVANE_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "capacitance against electrode potential on a lab bench")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvane drives a capacitance meter, whose converter holds the electrode\n\
potential of an electrochemical cell, and a programmable timer on an\n\
instrument bus behind a PC parallel port. A run sweeps the potential up and\n\
down, cycle after cycle, and draws capacitance against potential live.\n\
Measurement files, text export, a printed report and an instrument\n\
calibration dialog come with it; without a parallel port it runs on\n\
simulated instruments.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# Qt's own German texts (standard buttons, file dialog) beside the program's.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
