# The Windows resources: the product's icon, German version information (major.minor.
# patch.0 from the project's version) in the app, zirod-render.exe and the plugin, and a
# manifest declaring the programs aware of each monitor's scaling. The framework's own
# resource file for the app (English, without an icon) gives way to this one.
set (ZIROD_VERSION_FOUR "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")

# the icon from the same picture as Linux's, by the framework's own tool, at configure
# time (as the framework makes its icons); the installer and the VST3 bundle take it too
set (ZIROD_ICO "${CMAKE_BINARY_DIR}/yons-zirod.ico")
get_target_property (ZIROD_JUCEAIDE juce::juceaide IMPORTED_LOCATION)
set (ZIROD_ICON_SOURCE "${CMAKE_SOURCE_DIR}/assets/yons-zirod.svg")
execute_process (COMMAND "${ZIROD_JUCEAIDE}" winicon "${ZIROD_ICO}" "${ZIROD_ICON_SOURCE}"
    RESULT_VARIABLE ZIROD_ICON_RESULT)
if (NOT ZIROD_ICON_RESULT EQUAL 0 OR NOT EXISTS "${ZIROD_ICO}")
    message (FATAL_ERROR "Could not make ${ZIROD_ICO} from ${ZIROD_ICON_SOURCE}")
endif()
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZIROD_ICON_SOURCE}")

# zirod_windows_resources (TARGET FILE-NAME DESCRIPTION): TARGET's resources; a program
# (not the plugin) gets the manifest too
function (zirod_windows_resources target file_name description)
    get_target_property (type ${target} TYPE)
    if (type STREQUAL "EXECUTABLE")
        set (ZIROD_RC_FILETYPE VFT_APP)
        # resource type 24 (RT_MANIFEST), number 1: the manifest Windows reads at start
        set (ZIROD_RC_MANIFEST "1 24 \"${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest\"")
    else()
        set (ZIROD_RC_FILETYPE VFT_DLL)
        set (ZIROD_RC_MANIFEST "")
    endif()
    set (ZIROD_RC_DESCRIPTION "${description}")
    set (ZIROD_RC_FILE_NAME "${file_name}")
    get_filename_component (ZIROD_RC_INTERNAL_NAME "${file_name}" NAME_WE)
    set (rc "${CMAKE_BINARY_DIR}/resources/${target}.rc")
    configure_file ("${CMAKE_SOURCE_DIR}/packaging/windows/resources.rc.in" "${rc}" @ONLY)

    get_target_property (sources ${target} SOURCES)
    list (FILTER sources EXCLUDE REGEX "JuceLibraryCode/resources\\.rc$")
    set_property (TARGET ${target} PROPERTY SOURCES ${sources} "${rc}")
    set_property (SOURCE "${rc}" TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
        "${ZIROD_ICO}" "${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest")
endfunction()

zirod_windows_resources (YonsZirod_Standalone "Yon's Zirod.exe"
    [=[Yon's Zirod – Riser-Instrument]=])
zirod_windows_resources (YonsZirod_VST3 "Yon's Zirod.vst3"
    [=[Yon's Zirod – Riser-Instrument (VST3-Plugin)]=])
zirod_windows_resources (zirod-render "zirod-render.exe"
    [=[Yon's Zirod – Riser als WAV-Datei rendern]=])
