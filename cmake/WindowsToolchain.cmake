# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which
# the framework's std::thread and std::mutex need). scripts/windows.sh passes
# ZIROD_WINDOWS_PREFIX: the folder with the cross-built libpng, libjpeg and GoogleTest.
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (ZIROD_MINGW x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${ZIROD_MINGW}-gcc-posix)
set (CMAKE_CXX_COMPILER ${ZIROD_MINGW}-g++-posix)
set (CMAKE_RC_COMPILER ${ZIROD_MINGW}-windres)

# the toolchain is read again by try_compile: the prefix must travel with it
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIROD_WINDOWS_PREFIX)

# libraries and headers only from the MinGW tree and the cross-built prefix; programs
# (juceaide, the framework's helper, is a Linux program) from the build machine
set (CMAKE_FIND_ROOT_PATH "/usr/${ZIROD_MINGW}" "${ZIROD_WINDOWS_PREFIX}")
set (CMAKE_PREFIX_PATH "${ZIROD_WINDOWS_PREFIX}")
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything statically linked, the C++ runtime and winpthread included, so that the
# app, the plugin and the tool need nothing but Windows' own DLLs.
set (CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# static archives only: an import library would tie the programs to a DLL after all
set (CMAKE_FIND_LIBRARY_SUFFIXES ".a")

# the downloads carry no symbols (a third of their size)
set (CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set (CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
set (CMAKE_MODULE_LINKER_FLAGS_RELEASE_INIT "-s")
