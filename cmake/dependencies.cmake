find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network Qml Sql SerialPort Svg Test)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(libpq REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(xlsxwriter REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(freexl REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(opencc REQUIRED IMPORTED_TARGET opencc)

if(WIN32)
    # On Windows the program finds OpenCC's dictionaries beside itself, where the installer puts them.
    pkg_get_variable(opencc_prefix opencc prefix)
    file(COPY ${opencc_prefix}/share/opencc DESTINATION ${CMAKE_BINARY_DIR}/bin)
    # And Qt's Traditional Chinese for its own dialogs: a cross-built Qt has none of its own. The host's, of the same
    # version, serves, as it does in the installer.
    set(qt_zh_tw ${QT_HOST_PATH}/share/qt6/translations/qtbase_zh_TW.qm)
    if(NOT EXISTS ${qt_zh_tw})
        message(FATAL_ERROR "Qt's Traditional Chinese is not at ${qt_zh_tw}: install qt6-translations-l10n")
    endif()
    file(COPY ${qt_zh_tw} DESTINATION ${CMAKE_BINARY_DIR}/bin/translations)
endif()
