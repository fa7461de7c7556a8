# Installs the build into a scratch prefix and checks that the program, its
# desktop entry and its icons arrive where desktops look for them.
# Called with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(path
        bin/orvalis
        bin/orvalis-cli
        share/applications/orvalis.desktop
        share/icons/hicolor/scalable/apps/orvalis.svg
        share/icons/hicolor/256x256/apps/orvalis.png
        share/locale/de/LC_MESSAGES/orvalis.mo
        share/locale/ar/LC_MESSAGES/orvalis.mo)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/orvalis.desktop" entry)
foreach(line "Exec=orvalis %f" "Icon=orvalis" "Type=Application")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "desktop entry lacks ${line}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
