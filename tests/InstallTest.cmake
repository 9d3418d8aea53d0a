# cmake --install of a build into a fresh prefix (with a blank and a non-ASCII letter in it): the program
# and the motion library side by side, the link in bin, the desktop entry naming the installed program,
# and the icon.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -P InstallTest.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(f lib/zelbuilder/ZelBuilder lib/zelbuilder/libQmxSDK.so share/icons/hicolor/scalable/apps/zelbuilder.svg
          share/applications/zelbuilder.desktop)
    if(NOT EXISTS "${PREFIX}/${f}" OR IS_DIRECTORY "${PREFIX}/${f}")
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

file(READ_SYMLINK "${PREFIX}/bin/ZelBuilder" link)
if(NOT link STREQUAL "../lib/zelbuilder/ZelBuilder")
    message(FATAL_ERROR "bin/ZelBuilder links to '${link}'")
endif()

file(STRINGS "${PREFIX}/share/applications/zelbuilder.desktop" entry ENCODING UTF-8)
foreach(line "[Desktop Entry]" "Type=Application" "Name=ZEL Builder V2" "Icon=zelbuilder"
             "Exec=\"${PREFIX}/lib/zelbuilder/ZelBuilder\"")
    list(FIND entry "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks: ${line}\n${entry}")
    endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
