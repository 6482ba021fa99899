# The instrument: one processor, built as a standalone app and as VST3 and LV2 plugins
# (LV2 on Linux only: Windows hosts load VST3).
set (ZIROD_FORMATS Standalone VST3)
if (NOT WIN32)
    list (APPEND ZIROD_FORMATS LV2)
endif()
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

set (ZIROD_PLUGIN_SOURCES
    processor/PluginProcessor.cpp
    processor/Parameters.cpp
    processor/CurveText.cpp
    processor/RiserSynthesiser.cpp
    processor/StateReader.cpp
    processor/Vst3StateDoor.cpp
    processor/FrameworkBase64.cpp
    processor/StandaloneSettings.cpp
    processor/SoundSnapshot.cpp
    processor/GermanFrameworkText.cpp)

# the editor and its pieces: its own list, so the two halves grow independently
list (APPEND ZIROD_PLUGIN_SOURCES
    editor/TarnFont.cpp
    editor/StandInTypeface.cpp
    editor/TarnLookAndFeel.cpp
    editor/ChoiceButtons.cpp
    editor/PictureCache.cpp
    editor/EditorContent.cpp
    editor/RiserDisplay.cpp
    editor/RiserDisplayPlot.cpp
    editor/RiserDisplayText.cpp
    editor/RiserDisplayPaint.cpp
    editor/RiserDisplayEditing.cpp
    editor/RiserDisplayTemplates.cpp
    editor/AudioDeviceNotice.cpp
    editor/PluginEditor.cpp)

# The framework's LV2 helper writes the bundle's Turtle after linking; this step, added
# after it, mends what it gets wrong for choice parameters and an empty company e-mail.
if (TARGET YonsZirod_LV2)
    add_custom_command (TARGET YonsZirod_LV2 POST_BUILD
        COMMAND sh -c "awk -f \"$1\" \"$2\" > \"$2.mended\" && mv \"$2.mended\" \"$2\"" sh
                "${CMAKE_CURRENT_SOURCE_DIR}/cmake/Lv2Turtle.awk" "$<TARGET_FILE_DIR:YonsZirod_LV2>/dsp.ttl"
        VERBATIM)
endif()

target_sources (YonsZirod PRIVATE ${ZIROD_PLUGIN_SOURCES})
zirod_warn_sources (${ZIROD_PLUGIN_SOURCES})

# The VST3 entry point hosts find is our own: it wraps the framework's factory so that a
# component state passes the state door before the framework's wrapper reads it. The
# framework's entry point is renamed for this target so that the two do not collide.
target_sources (YonsZirod_VST3 PRIVATE processor/Vst3Entry.cpp)
target_compile_definitions (YonsZirod_VST3 PRIVATE GetPluginFactory=zirodFrameworkPluginFactory)
zirod_warn_sources (processor/Vst3Entry.cpp)

# The same for LV2: our entry point wraps the framework's state interface, so that the
# state text a host hands back passes its door before the framework decodes it.
if (TARGET YonsZirod_LV2)
    target_sources (YonsZirod_LV2 PRIVATE processor/Lv2Entry.cpp)
    target_compile_definitions (YonsZirod_LV2 PRIVATE lv2_descriptor=zirodFrameworkLv2Descriptor)
    zirod_warn_sources (processor/Lv2Entry.cpp)
endif()

# The standalone app is our own, around the framework's plugin window: it checks its
# settings file before the framework reads it, and moves a damaged one aside. Its window
# offers the factory presets, compiled in (tools/CMakeLists.txt links them).
set (ZIROD_STANDALONE_SOURCES processor/StandaloneApp.cpp processor/StandaloneWindow.cpp)
target_sources (YonsZirod_Standalone PRIVATE ${ZIROD_STANDALONE_SOURCES})
target_compile_definitions (YonsZirod_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
zirod_warn_sources (${ZIROD_STANDALONE_SOURCES})

target_include_directories (YonsZirod PUBLIC
    "${CMAKE_CURRENT_SOURCE_DIR}/processor"
    "${CMAKE_CURRENT_SOURCE_DIR}/editor")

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

# Tests, benchmarks and tools link the compiled shared code instead of building the
# framework again: they take its include paths and definitions, not its sources.
add_library (zirod_shared_code INTERFACE)
target_link_libraries (zirod_shared_code INTERFACE YonsZirod)
target_include_directories (zirod_shared_code INTERFACE
    $<TARGET_PROPERTY:YonsZirod,INCLUDE_DIRECTORIES>)
target_compile_definitions (zirod_shared_code INTERFACE
    $<TARGET_PROPERTY:YonsZirod,COMPILE_DEFINITIONS>)
