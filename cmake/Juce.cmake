# The framework: Debian's packaged JUCE by default; ZIROD_JUCE_DIR points the build
# at another checkout instead (a newer JUCE; the compatibility header bridges the API).
set (ZIROD_JUCE_DIR "" CACHE PATH "A JUCE source checkout to build against instead of the installed one")

add_library (zirod_system_codecs INTERFACE)

if (ZIROD_JUCE_DIR)
    add_subdirectory ("${ZIROD_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
else()
    find_package (JUCE CONFIG REQUIRED)

    # Debian's JUCE is built to use the system codecs instead of its bundled copies
    find_package (PkgConfig REQUIRED)
    pkg_check_modules (ZIROD_CODECS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
    target_link_libraries (zirod_system_codecs INTERFACE PkgConfig::ZIROD_CODECS)
endif()
