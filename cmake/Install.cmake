# Installation: the app and zirod-render into bin/ with their manual pages, a desktop
# entry, icon and AppStream metadata, the plugin bundles where Linux DAWs look, and the
# licence with the notices of what is built in. The plugin folders are relative to the prefix
# unless set to absolute paths (scripts/install.sh chooses ~/.vst3 and ~/.lv2 for a user
# when it installs, below).
include (GNUInstallDirs)
# the documentation folder after the package's name, not the project's
set (ZIROD_DOC_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/yons-zirod")

# lib/, not the multiarch folder: the plugin folders hosts search are /usr/lib/vst3 and
# /usr/lib/lv2 (and the same under /usr/local)
set (ZIROD_VST3_INSTALL_DIR "lib/vst3" CACHE PATH "Where the VST3 bundle is installed")
set (ZIROD_LV2_INSTALL_DIR "lib/lv2" CACHE PATH "Where the LV2 bundle is installed")
# VST3 hosts look for presets in presets/<company>/<plugin>/ under this folder: the
# system's share/vst3/presets, or ~/.vst3/presets for one user
set (ZIROD_VST3_PRESET_INSTALL_DIR "${CMAKE_INSTALL_DATAROOTDIR}/vst3/presets" CACHE PATH
     "Where VST3 presets are installed (the company and plugin folders go below it)")

# the standalone keeps a command-friendly name on the PATH
install (PROGRAMS "$<TARGET_FILE:YonsZirod_Standalone>"
    DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME yons-zirod)
install (TARGETS zirod-render RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install (FILES "${CMAKE_CURRENT_SOURCE_DIR}/assets/yons-zirod.desktop"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
install (FILES "${CMAKE_CURRENT_SOURCE_DIR}/assets/yons-zirod.svg"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps")

# The plugin bundles and the VST3 presets go to folders that can also be chosen when
# installing, without configuring the tree again (scripts/install.sh chooses them for a
# user): `cmake -DZIROD_VST3_INSTALL_DIR=... -P build/cmake_install.cmake`. A relative
# folder lies under the prefix.
function (zirod_install_folder_into variable source subfolder)
    install (CODE "
        if (NOT DEFINED ${variable})
            set (${variable} [[${${variable}}]])
        endif()
        set (zirod_destination \"\${${variable}}\")
        if (NOT IS_ABSOLUTE \"\${zirod_destination}\")
            set (zirod_destination \"\${CMAKE_INSTALL_PREFIX}/\${zirod_destination}\")
        endif()
        file (INSTALL DESTINATION \"\${zirod_destination}${subfolder}\" TYPE DIRECTORY USE_SOURCE_PERMISSIONS
              FILES [[${source}]])")
endfunction()

# the bundles are folders that the framework lays out under the artefacts folder
set (ZIROD_ARTEFACTS "${CMAKE_BINARY_DIR}/YonsZirod_artefacts/${CMAKE_BUILD_TYPE}")
zirod_install_folder_into (ZIROD_VST3_INSTALL_DIR "${ZIROD_ARTEFACTS}/VST3/Yon's Zirod.vst3" "")
zirod_install_folder_into (ZIROD_LV2_INSTALL_DIR "${ZIROD_ARTEFACTS}/LV2/Yon's Zirod.lv2" "")

# the factory presets: .vstpreset files where VST3 hosts look, and state files for the
# standalone's "Gespeicherten Zustand laden …" (both written by zirod-presets, tools/CMakeLists.txt).
# The state files go into the "Werkspresets" folder beside the user's own presets, where
# the app keeps its own copy in a user's data folder: an install for one user refreshes it.
zirod_install_folder_into (ZIROD_VST3_PRESET_INSTALL_DIR "${ZIROD_PRESETS_DIR}/vst3/" "/Tarn Zaze/Yon's Zirod")
install (DIRECTORY "${ZIROD_PRESETS_DIR}/state/"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/yons-zirod/presets/Werkspresets")

# the manual pages and the AppStream metadata carry the version and the release date
set (ZIROD_LINUX_PACKAGING "${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux")
set (ZIROD_MAN_PAGES yons-zirod.1 zirod-render.1)
set (ZIROD_MAN_PAGES_GZ)
foreach (page IN LISTS ZIROD_MAN_PAGES)
    configure_file ("${ZIROD_LINUX_PACKAGING}/${page}.in" "${CMAKE_BINARY_DIR}/man/${page}" @ONLY)
    # -n: no name or time in the header, so the same page packs to the same bytes
    add_custom_command (OUTPUT "${CMAKE_BINARY_DIR}/man/${page}.gz"
        COMMAND gzip -9nf -k "${CMAKE_BINARY_DIR}/man/${page}"
        DEPENDS "${CMAKE_BINARY_DIR}/man/${page}"
        VERBATIM)
    list (APPEND ZIROD_MAN_PAGES_GZ "${CMAKE_BINARY_DIR}/man/${page}.gz")
endforeach()
add_custom_target (zirod_man_pages ALL DEPENDS ${ZIROD_MAN_PAGES_GZ})
install (FILES ${ZIROD_MAN_PAGES_GZ} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set (ZIROD_METAINFO "${CMAKE_BINARY_DIR}/com.tarnzaze.yonszirod.metainfo.xml")
configure_file ("${ZIROD_LINUX_PACKAGING}/com.tarnzaze.yonszirod.metainfo.xml.in" "${ZIROD_METAINFO}" @ONLY)
install (FILES "${ZIROD_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")

# the licence, the notices and the release notes; the Debian package takes its own
# copyright file in place of LICENSE (scripts/debian-package.sh)
install (FILES "${CMAKE_CURRENT_SOURCE_DIR}/THIRD-PARTY.md" "${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md"
    DESTINATION "${ZIROD_DOC_INSTALL_DIR}")
install (FILES "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" DESTINATION "${ZIROD_DOC_INSTALL_DIR}" COMPONENT licence)

include (DebianPackage)
