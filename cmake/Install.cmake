# The installed layout a desktop expects (menu entry, icons, metadata, manual pages) and the
# Debian package built from it with `cpack -G DEB`. The executables and the report templates
# are installed where they are built.
include(GNUInstallDirs)

set(NURISEM_APP_ID kr.nurisem.Nurisem)

install(FILES ${PROJECT_SOURCE_DIR}/resources/nurisem.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${NURISEM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/nurisem.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNG sizes are rendered from the SVG once and kept in the tree (rsvg-convert -w N -h N),
# so building needs no image tools.
foreach(size 48 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/nurisem-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME nurisem.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/nurisem.1 ${PROJECT_SOURCE_DIR}/docs/nurisem-admin.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package: nurisem_<version>_<arch>.deb installing under /usr.
# The maintainer is the project's address unless a build for another distributor names its own.
set(NURISEM_PACKAGE_MAINTAINER "누리셈 개발자 <dev@nurisem.kr>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")
if(NOT NURISEM_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
    message(FATAL_ERROR "NURISEM_PACKAGE_MAINTAINER must read \"Name <user@host.domain>\", "
                        "not \"${NURISEM_PACKAGE_MAINTAINER}\"")
endif()
set(CPACK_PACKAGE_NAME nurisem)
set(CPACK_PACKAGE_VENDOR "누리셈")
set(CPACK_PACKAGE_CONTACT "${NURISEM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NURISEM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "budget accounting for small Korean non-profits (누리셈)")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the first line; this is the body dpkg shows below it, one line of
# the control file per line here (Debian wants them under 80 columns).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps the budget in the 관/항/목 classification, records income and expense
resolutions, shows ledgers and prints reports. Data lives in a SQLite file,
PostgreSQL or SQL Server (through ODBC). Includes nurisem-admin, which
prepares databases and the connection settings file.")
set(CPACK_STRIP_FILES ON)
# Compressed manual pages, the changelog and the copyright file: see DebianDocs.cmake.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake)
set(CPACK_NURISEM_COPYRIGHT ${PROJECT_SOURCE_DIR}/resources/debian/copyright)
# The shared libraries the executables link are found by dpkg-shlibdeps; the SQL drivers,
# the platform plugin, Qt's Korean dialog texts and the fonts are loaded at run time, so
# they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6charts6, libqt6sql6, libqt6sql6-sqlite, libqt6sql6-psql, libqt6printsupport6, qt6-qpa-plugins, qt6-translations-l10n, libxlsxwriter4, libzip4, libfreexl1, libsodium23, fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, tdsodbc, libqt6sql6-mysql")
set(CPACK_GENERATOR DEB)
include(CPack)
