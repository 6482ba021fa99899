# Warnings for our own sources only: the framework's modules compile inside the
# plugin's shared-code target too, and their warnings are not ours to fix.
set (ZIROD_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wunused -Wcast-align)

# Adds the warning flags to source files of the calling directory's targets.
function (zirod_warn_sources)
    set_source_files_properties (${ARGN} PROPERTIES COMPILE_OPTIONS "${ZIROD_WARNING_FLAGS}")
endfunction()
