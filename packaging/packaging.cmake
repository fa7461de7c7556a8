# What `cmake --install` adds beside the programs (manual pages, AppStream
# metadata, copyright and changelog), and the Debian package that
# `cpack -G DEB` writes from all of it. The version is the project's.

set(ORVALIS_PACKAGE_MAINTAINER "Orvalis maintainers <maintainers@users.noreply.c-seed-e4ab0330.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(orvalisDocDir ${CMAKE_INSTALL_DATADIR}/doc/orvalis)
set(orvalisPackagingDir ${CMAKE_BINARY_DIR}/packaging)

# Manual pages: Markdown in docs/, the version filled in, turned into troff
# by go-md2man and compressed as Debian keeps them. go-md2man turns
# hyphenation off before .TH, which turns it on again; sed repeats the .nh
# after it, so that names such as _teachers.xml are never split.
set(orvalisManPages orvalis-cli)
if(ORVALIS_BUILD_GUI)
    list(APPEND orvalisManPages orvalis)
endif()
find_program(GO_MD2MAN go-md2man)
if(GO_MD2MAN)
    set(orvalisManOutputs)
    foreach(page IN LISTS orvalisManPages)
        set(source ${orvalisPackagingDir}/${page}.1.md)
        set(page_file ${orvalisPackagingDir}/${page}.1)
        configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.1.md ${source} @ONLY)
        add_custom_command(OUTPUT ${page_file} ${page_file}.gz
            COMMAND ${GO_MD2MAN} -in ${source} -out ${page_file}
            COMMAND sed -i "/^\\.TH /a .nh" ${page_file}
            COMMAND gzip -9nkf ${page_file}
            DEPENDS ${source}
            COMMENT "Manual page ${page}(1)")
        list(APPEND orvalisManOutputs ${page_file}.gz)
        install(FILES ${page_file}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
    add_custom_target(orvalis-man ALL DEPENDS ${orvalisManOutputs})
else()
    message(STATUS "go-md2man not found: the manual pages are neither built nor installed")
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${orvalisPackagingDir}/changelog COPYONLY)
add_custom_command(OUTPUT ${orvalisPackagingDir}/changelog.gz
    COMMAND gzip -9nkf ${orvalisPackagingDir}/changelog
    DEPENDS ${orvalisPackagingDir}/changelog)
add_custom_target(orvalis-changelog ALL DEPENDS ${orvalisPackagingDir}/changelog.gz)
install(FILES ${orvalisPackagingDir}/changelog.gz packaging/copyright DESTINATION ${orvalisDocDir})

# The desktop entry and the AppStream file go in with their translations
# (po/CMakeLists.txt), and so do the message catalogues.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalis)
set(CPACK_PACKAGE_VENDOR "The Orvalis developers")
set(CPACK_PACKAGE_CONTACT "${ORVALIS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show and export the timetables that FET builds")
# One paragraph; CPack indents its lines for the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Orvalis opens the teachers timetable file that the FET timetabling program"
    "writes (*_teachers.xml) and shows the week of any teacher, students set or"
    "room as a table of days by hours, with a teacher's total hours, hole hours"
    "and the days between lessons with the same class. It exports all teachers,"
    "students sets or rooms to an Excel workbook: a summary sheet, then one sheet"
    "each, with the fields and the font you choose. The package holds the window,"
    "orvalis, and the command-line tool, orvalis-cli.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVALIS_PACKAGE_MAINTAINER}")
# Libraries as the binaries need them (FreeType and fontconfig, which
# measure the texts as they print, among them); beside them the fonts: Carlito stands
# in for Calibri, the workbooks' and the window's default font, and
# Liberation for the common Office fonts a school may choose.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(orvalisPackageDepends fonts-crosextra-carlito fonts-liberation)
if(ORVALIS_BUILD_GUI)
    # Qt loads the SVG icon through a plugin, which the binaries do not name.
    list(APPEND orvalisPackageDepends libqt6svg6)
    # Qt's own dialogs and buttons in the reader's language.
    list(APPEND orvalisPackageDepends qt6-translations-l10n)
endif()
list(JOIN orvalisPackageDepends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
