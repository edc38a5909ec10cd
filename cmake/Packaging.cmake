# Installing and packaging Marvento.
#
# The program expects its documents beside the executable (hilfe/, Porto.htm, Marvento.pdf), so on Linux the
# executable and its documents go to <prefix>/lib/marvento and <prefix>/bin/marvento is a relative symbolic link
# to it; the program finds its folder through the resolved link. On Windows everything lies in one folder.
# `cpack` builds a Debian package from the same rules.

if(NOT MARVENTO_BUILD_UI)
    return()
endif()

include(GNUInstallDirs)

get_property(MARVENTO_BIN_DIR GLOBAL PROPERTY MARVENTO_BIN_DIR)
get_property(MARVENTO_MANUAL_FILE GLOBAL PROPERTY MARVENTO_MANUAL_FILE)
get_property(MARVENTO_PORTO_FILE GLOBAL PROPERTY MARVENTO_PORTO_FILE)
get_property(MARVENTO_ICON_DIR GLOBAL PROPERTY MARVENTO_ICON_DIR)
get_property(MARVENTO_ICON_SIZES GLOBAL PROPERTY MARVENTO_ICON_SIZES)
get_property(MARVENTO_DESKTOP_FILE GLOBAL PROPERTY MARVENTO_DESKTOP_FILE)
get_property(MARVENTO_METAINFO_FILE GLOBAL PROPERTY MARVENTO_METAINFO_FILE)
get_property(MARVENTO_MIME_FILE GLOBAL PROPERTY MARVENTO_MIME_FILE)
get_target_property(MARVENTO_EXE_NAME marvento OUTPUT_NAME)

if(WIN32)
    set(MARVENTO_INSTALL_APPDIR "." CACHE STRING "Folder of the executable and its documents, below the prefix")
else()
    set(MARVENTO_INSTALL_APPDIR "lib/marvento" CACHE STRING
        "Folder of the executable and its documents, below the prefix")
endif()

install(TARGETS marvento RUNTIME DESTINATION ${MARVENTO_INSTALL_APPDIR})
# The update check's network module, which the program loads from its own folder.
install(TARGETS marvento_fetch LIBRARY DESTINATION ${MARVENTO_INSTALL_APPDIR})
# The article-list tool lies beside the program, so that "Pfad.ini" there applies to both.
if(TARGET marvento-rechner)
    install(TARGETS marvento-rechner RUNTIME DESTINATION ${MARVENTO_INSTALL_APPDIR})
endif()
install(FILES ${MARVENTO_PORTO_FILE} ${MARVENTO_MANUAL_FILE} DESTINATION ${MARVENTO_INSTALL_APPDIR})
install(DIRECTORY ${MARVENTO_BIN_DIR}/hilfe DESTINATION ${MARVENTO_INSTALL_APPDIR})

if(WIN32)
    # The Qt libraries, plugins and translations beside Marvento.exe, copied by Qt's own deployment tool.
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
    get_target_property(MARVENTO_QMAKE Qt6::qmake IMPORTED_LOCATION)
    get_filename_component(MARVENTO_QT_BIN ${MARVENTO_QMAKE} DIRECTORY)
    find_program(MARVENTO_WINDEPLOYQT windeployqt HINTS ${MARVENTO_QT_BIN})
    if(MARVENTO_WINDEPLOYQT)
        install(CODE "
            set(exe \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MARVENTO_INSTALL_APPDIR}/${MARVENTO_EXE_NAME}.exe\")
            set(fetch \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MARVENTO_INSTALL_APPDIR}/marvento_fetch${CMAKE_SHARED_MODULE_SUFFIX}\")
            execute_process(COMMAND \"${MARVENTO_WINDEPLOYQT}\" \"\${exe}\" \"\${fetch}\"
                            COMMAND_ERROR_IS_FATAL ANY)")
    else()
        message(WARNING "windeployqt not found: the Qt libraries are not installed beside Marvento.exe")
    endif()
endif()

if(UNIX AND NOT APPLE)
    # bin/marvento -> ../lib/marvento/Marvento, made here and installed as the link it is.
    file(RELATIVE_PATH MARVENTO_LINK_TARGET /prefix/${CMAKE_INSTALL_BINDIR}
        /prefix/${MARVENTO_INSTALL_APPDIR}/${MARVENTO_EXE_NAME})
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/bin)
    file(CREATE_LINK ${MARVENTO_LINK_TARGET} ${PROJECT_BINARY_DIR}/packaging/bin/marvento SYMBOLIC)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/bin/marvento DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(TARGET marvento-rechner)
        file(RELATIVE_PATH MARVENTO_CLI_LINK_TARGET /prefix/${CMAKE_INSTALL_BINDIR}
            /prefix/${MARVENTO_INSTALL_APPDIR}/marvento-rechner)
        file(CREATE_LINK ${MARVENTO_CLI_LINK_TARGET} ${PROJECT_BINARY_DIR}/packaging/bin/marvento-rechner SYMBOLIC)
        install(FILES ${PROJECT_BINARY_DIR}/packaging/bin/marvento-rechner DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()

    install(FILES ${MARVENTO_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${MARVENTO_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The scenario type; dpkg's trigger of shared-mime-info rebuilds the MIME database after installing.
    install(FILES ${MARVENTO_MIME_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    foreach(size IN LISTS MARVENTO_ICON_SIZES)
        install(FILES ${MARVENTO_ICON_DIR}/${size}x${size}/apps/${MARVENTO_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MARVENTO_APP_ID}.svg)
endif()

# --- CPack ---
set(CPACK_PACKAGE_NAME "marvento")
set(CPACK_PACKAGE_VENDOR "Marvento")
set(CPACK_PACKAGE_CONTACT "${MARVENTO_SUPPORT_MAIL}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gebühren- und Gewinnrechner für eBay-Verkäufer")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MARVENTO_WEB_URL}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Marvento")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR "ZIP")
else()
    set(CPACK_GENERATOR "DEB")
endif()

set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_PACKAGE_DESCRIPTION "Marvento berechnet Angebotsgebühr, Provision, Versandkosten und Gewinn eines \
eBay-Angebots für private und gewerbliche Verkäufer, mit Versandvorschlag, Portoübersicht und Handbuch.")
# The libraries come from dpkg-shlibdeps; Qt's platform plugins and German translations are loaded at run time
# and are not seen by it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")

include(CPack)
