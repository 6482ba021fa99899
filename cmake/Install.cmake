# Installation: the app and zirod-render into bin/, a desktop entry and icon, and the
# plugin bundles where Linux DAWs look. The plugin folders are relative to the prefix
# unless set to absolute paths (scripts/install.sh chooses ~/.vst3 and ~/.lv2 for a user
# when it installs, below).
include (GNUInstallDirs)

set (ZIROD_VST3_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/vst3" CACHE PATH "Where the VST3 bundle is installed")
set (ZIROD_LV2_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/lv2" CACHE PATH "Where the LV2 bundle is installed")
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
# standalone's "Load a saved state..." (both written by zirod-presets, tools/CMakeLists.txt)
zirod_install_folder_into (ZIROD_VST3_PRESET_INSTALL_DIR "${ZIROD_PRESETS_DIR}/vst3/" "/Tarn Zaze/Yon's Zirod")
install (DIRECTORY "${ZIROD_PRESETS_DIR}/state/"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/yons-zirod/presets")
