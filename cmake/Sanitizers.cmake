# Sanitizer builds: -DZIROD_SANITIZER=address,undefined or -DZIROD_SANITIZER=thread.
# The flags go on every target of the tree, the framework's modules included: they
# compile into the plugin's shared code, and a sanitizer sees only what it instruments
# (a thread sanitizer that misses half the accesses reports races that are not there).
set (ZIROD_SANITIZER "" CACHE STRING
    "Sanitizers to build with: empty, address,undefined or thread")

if (ZIROD_SANITIZER)
    if (NOT ZIROD_SANITIZER MATCHES "^(address|undefined|thread)(,(address|undefined|thread))*$")
        message (FATAL_ERROR "ZIROD_SANITIZER: '${ZIROD_SANITIZER}' is not a list of address, undefined, thread")
    endif()

    if (ZIROD_SANITIZER MATCHES "thread" AND ZIROD_SANITIZER MATCHES "address")
        message (FATAL_ERROR "ZIROD_SANITIZER: the thread and address sanitizers cannot share a build")
    endif()

    set (ZIROD_SANITIZER_FLAGS
        -fsanitize=${ZIROD_SANITIZER}
        # readable stacks in the reports
        -fno-omit-frame-pointer
        -g1)

    if (ZIROD_SANITIZER MATCHES "undefined")
        # every finding stops the program with a failure instead of a line in the log;
        # float-to-int casts out of range are not in the default set but are real faults
        # (a parameter or a curve value turned into an index)
        list (APPEND ZIROD_SANITIZER_FLAGS
            -fsanitize=float-cast-overflow
            -fno-sanitize-recover=all
            # the findings inside the framework (tests/sanitizers/ubsan.supp) are
            # suppressed by file, and suppressions apply only to recoverable checks;
            # halt_on_error still stops the program on any other report of these kinds,
            # and the tests fail on any report they print
            -fsanitize-recover=nonnull-attribute,bounds)
    endif()

    add_compile_options (${ZIROD_SANITIZER_FLAGS})
    add_link_options (-fsanitize=${ZIROD_SANITIZER})

    message (STATUS "Sanitizers: ${ZIROD_SANITIZER}")
endif()
