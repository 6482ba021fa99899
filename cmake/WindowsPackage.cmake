# The Windows downloads: an installer (NSIS) and a plain zip with the app, the VST3
# bundle, zirod-render.exe and the factory presets, packed after every build into package/.
add_custom_target (zirod_windows_package ALL
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/windows-package.sh" "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}" "${ZIROD_WEBSITE}"
    COMMENT "Packing the installer and the zip"
    VERBATIM)
add_dependencies (zirod_windows_package YonsZirod_Standalone YonsZirod_VST3 zirod-render)
if (ZIROD_WRITES_PRESET_FILES)
    add_dependencies (zirod_windows_package zirod_factory_presets)
endif()
