# The instrument: one processor, built as a standalone app and as VST3 and LV2 plugins
# (LV2 on Linux only: Windows hosts load VST3).
set (ZIROD_FORMATS Standalone VST3)
if (NOT WIN32)
    list (APPEND ZIROD_FORMATS LV2)
endif()
# the project's one public contact: the package's homepage and upstream contact, the
# AppStream metadata, the manual pages and the Windows uninstall entry all take it from here
set (ZIROD_WEBSITE "https://www.tarnzaze.com")
set (ZIROD_LV2_URI "${ZIROD_WEBSITE}/plugins/yons-zirod")

juce_add_plugin (YonsZirod
    PRODUCT_NAME "Yon's Zirod"
    VERSION "${PROJECT_VERSION}"
    COMPANY_NAME "Tarn Zaze"
    COMPANY_WEBSITE "${ZIROD_WEBSITE}"
    BUNDLE_ID "com.tarnzaze.yonszirod"
    PLUGIN_MANUFACTURER_CODE Trnz
    PLUGIN_CODE Yzrd
    FORMATS ${ZIROD_FORMATS}
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Instrument Synth
    LV2URI "${ZIROD_LV2_URI}"
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The framework's LV2 helper writes the bundle's Turtle after linking; this step, added
# after it, mends what it gets wrong for choice parameters and an empty company e-mail.
if (TARGET YonsZirod_LV2)
    add_custom_command (TARGET YonsZirod_LV2 POST_BUILD
        COMMAND sh -c "awk -f \"$1\" \"$2\" > \"$2.mended\" && mv \"$2.mended\" \"$2\"" sh
                "${CMAKE_CURRENT_SOURCE_DIR}/cmake/Lv2Turtle.awk" "$<TARGET_FILE_DIR:YonsZirod_LV2>/dsp.ttl"
        VERBATIM)
    # the step runs after linking only: an edited mend links the plugin again
    set_property (TARGET YonsZirod_LV2 APPEND PROPERTY LINK_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/Lv2Turtle.awk")
endif()

target_compile_definitions (YonsZirod
    PUBLIC
        # Debian's JUCE otherwise writes the product name where LV2 hosts expect the URI
        JucePlugin_LV2URI="${ZIROD_LV2_URI}"
        # no web view, no network access, no splash: the editor needs none of them
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        # the standalone joins a JACK (or PipeWire-JACK) session as well as ALSA; the
        # framework opens libjack at run time, so the app still starts where JACK is absent
        JUCE_JACK=1)

# the state reader's XML parser: saved states never reach the framework's own
find_package (EXPAT REQUIRED)
if (WIN32)
    # the Windows build links expat statically: its header must not ask for the DLL
    set_property (TARGET EXPAT::EXPAT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
endif()

target_link_libraries (YonsZirod
    PRIVATE
        zirod_assets   # the editor's pictures
        juce::juce_audio_utils
        juce::juce_audio_plugin_client
    PUBLIC
        zirod_engine
        zirod_system_codecs
        EXPAT::EXPAT
        juce::juce_recommended_config_flags)

if (TARGET zirod_fonts)
    target_link_libraries (YonsZirod PRIVATE zirod_fonts)   # the embedded typeface
endif()

# The plugin's own code lives in one folder per layer (common/, state/, processor/,
# editor/ above the engine), each an object library whose objects go into the shared
# code. A layer sees the framework's headers with the shared code's definitions and
# flags, but not its sources (they compile once, here), and only the folders of the
# layers it names: nothing includes upward.
add_library (zirod_framework INTERFACE)
target_include_directories (zirod_framework INTERFACE
    $<TARGET_PROPERTY:YonsZirod,INCLUDE_DIRECTORIES>)
target_compile_definitions (zirod_framework INTERFACE
    $<TARGET_PROPERTY:YonsZirod,COMPILE_DEFINITIONS>)
target_compile_options (zirod_framework INTERFACE
    $<TARGET_PROPERTY:YonsZirod,COMPILE_OPTIONS>)

# zirod_add_layer (NAME SOURCES file... USES what... PRIVATE_USES what...): the layer of
# the calling folder, whose headers the layers that use it include by name. USES: what
# its headers include, so its users see it too; PRIVATE_USES: what only its sources do.
function (zirod_add_layer name)
    cmake_parse_arguments (ARG "" "" "SOURCES;USES;PRIVATE_USES" ${ARGN})
    add_library (${name} OBJECT ${ARG_SOURCES})
    target_include_directories (${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries (${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_PRIVATE_USES} zirod_framework)
    # as the shared code's own sources: the plugins export only their entry points
    set_target_properties (${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    zirod_warn_sources (${ARG_SOURCES})
    target_sources (YonsZirod PRIVATE $<TARGET_OBJECTS:${name}>)
endfunction()

# Tests, benchmarks and tools link the compiled shared code instead of building the
# framework again: they take its include paths and definitions, not its sources, and
# sit above every layer.
add_library (zirod_shared_code INTERFACE)
target_link_libraries (zirod_shared_code INTERFACE YonsZirod)
target_include_directories (zirod_shared_code INTERFACE
    $<TARGET_PROPERTY:YonsZirod,INCLUDE_DIRECTORIES>
    "${CMAKE_CURRENT_SOURCE_DIR}/common"
    "${CMAKE_CURRENT_SOURCE_DIR}/state"
    "${CMAKE_CURRENT_SOURCE_DIR}/processor"
    "${CMAKE_CURRENT_SOURCE_DIR}/editor")
target_compile_definitions (zirod_shared_code INTERFACE
    $<TARGET_PROPERTY:YonsZirod,COMPILE_DEFINITIONS>)
