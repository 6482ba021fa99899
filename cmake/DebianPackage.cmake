# What scripts/debian-package.sh needs beside the installed files to make the .deb: the
# control file with the version (the script fills in the dependencies and the size),
# the Debian changelog and the copyright file.
# Debian wants a mail address here, and the project publishes none, only its website
# (ZIROD_WEBSITE): the reserved .invalid domain says so instead of naming a mailbox that
# nobody reads, until there is one to name.
set (ZIROD_MAINTAINER "Tarn Zaze <zirod@tarnzaze.invalid>")
# What the programs open at run time, which dpkg-shlibdeps cannot see: the framework opens
# the X11 libraries with dlopen (no window without them), and finds the fonts through the
# folders fontconfig's configuration lists (without it, and without Lato, the editor shows
# no text at all).
set (ZIROD_LOADED_AT_RUN_TIME
    "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1, fontconfig-config, fonts-lato")

execute_process (COMMAND date -u -R -d "${ZIROD_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE ZIROD_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set (ZIROD_DEBIAN_DIR "${CMAKE_BINARY_DIR}/debian")
configure_file ("${ZIROD_LINUX_PACKAGING}/control.in" "${ZIROD_DEBIAN_DIR}/control.in" @ONLY)
configure_file ("${ZIROD_LINUX_PACKAGING}/changelog.in" "${ZIROD_DEBIAN_DIR}/changelog" @ONLY)
configure_file ("${ZIROD_LINUX_PACKAGING}/copyright.in" "${ZIROD_DEBIAN_DIR}/copyright" @ONLY)
