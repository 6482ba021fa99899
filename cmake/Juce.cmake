# The framework: Debian's packaged JUCE by default; ZIROD_JUCE_DIR points the build
# at another checkout instead (a newer JUCE; the compatibility header bridges the API).
set (ZIROD_JUCE_DIR "" CACHE PATH "A JUCE source checkout to build against instead of the installed one")

add_library (zirod_system_codecs INTERFACE)

if (ZIROD_JUCE_DIR)
    add_subdirectory ("${ZIROD_JUCE_DIR}" "${CMAKE_BINARY_DIR}/JUCE" EXCLUDE_FROM_ALL)
elseif (WIN32)
    # The cross build takes the framework's CMake files and its Linux helper juceaide
    # from the build machine, not from the Windows libraries' tree.
    # (under the build machine's multiarch folder, which a cross build does not search)
    file (GLOB ZIROD_HOST_JUCE_DIRS /usr/lib/*/cmake/JUCE-*)
    find_package (JUCE CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH HINTS ${ZIROD_HOST_JUCE_DIRS})

    # Debian's JUCE uses the system codecs; for Windows, libpng, libjpeg and zlib come
    # cross-built and static (scripts/windows-libraries.sh). The instrument writes WAV
    # only, so FLAC and Ogg Vorbis are switched off rather than cross-built.
    find_package (PNG REQUIRED)
    find_package (JPEG REQUIRED)
    target_link_libraries (zirod_system_codecs INTERFACE PNG::PNG JPEG::JPEG)
    target_compile_definitions (zirod_system_codecs INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
else()
    find_package (JUCE CONFIG REQUIRED)

    # Debian's JUCE is built to use the system codecs instead of its bundled copies
    find_package (PkgConfig REQUIRED)
    pkg_check_modules (ZIROD_CODECS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
    target_link_libraries (zirod_system_codecs INTERFACE PkgConfig::ZIROD_CODECS)
endif()
