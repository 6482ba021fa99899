# Installation: the app and zirod-render into bin/, a desktop entry and icon, and the
# plugin bundles where Linux DAWs look. The plugin folders are relative to the prefix
# unless set to absolute paths (scripts/install.sh sets ~/.vst3 and ~/.lv2 for a user).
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

# the bundles are folders that the framework lays out under the artefacts folder
set (ZIROD_ARTEFACTS "${CMAKE_BINARY_DIR}/YonsZirod_artefacts/${CMAKE_BUILD_TYPE}")
install (DIRECTORY "${ZIROD_ARTEFACTS}/VST3/Yon's Zirod.vst3"
    DESTINATION "${ZIROD_VST3_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)
install (DIRECTORY "${ZIROD_ARTEFACTS}/LV2/Yon's Zirod.lv2"
    DESTINATION "${ZIROD_LV2_INSTALL_DIR}" USE_SOURCE_PERMISSIONS)

# the factory presets: .vstpreset files where VST3 hosts look, and state files for the
# standalone's "Gespeicherten Zustand laden …" (both written by zirod-presets, tools/CMakeLists.txt).
# The state files go into the "Werkspresets" folder beside the user's own presets, where
# the app keeps its own copy in a user's data folder: an install for one user refreshes it.
install (DIRECTORY "${ZIROD_PRESETS_DIR}/vst3/"
    DESTINATION "${ZIROD_VST3_PRESET_INSTALL_DIR}/Tarn Zaze/Yon's Zirod")
install (DIRECTORY "${ZIROD_PRESETS_DIR}/state/"
    DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/yons-zirod/presets/Werkspresets")
