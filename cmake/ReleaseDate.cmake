# The release notes name the version and give its date: the newest heading of
# CHANGELOG.md, "## <version> – <YYYY-MM-DD>", must name this project's version, so that
# no release goes out with notes of another one. The date goes into the manual pages,
# the AppStream metadata and the Debian changelog.
set (ZIROD_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZIROD_CHANGELOG}")

file (STRINGS "${ZIROD_CHANGELOG}" ZIROD_NEWEST_RELEASE REGEX "^## " LIMIT_COUNT 1 ENCODING UTF-8)
if (NOT ZIROD_NEWEST_RELEASE MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) – ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message (FATAL_ERROR "CHANGELOG.md: the newest heading must read \"## <version> – <YYYY-MM-DD>\", not \"${ZIROD_NEWEST_RELEASE}\"")
endif()
if (NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message (FATAL_ERROR "CHANGELOG.md: the newest notes are for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
# in the cache too, for the packing scripts that read a build tree
set (ZIROD_RELEASE_DATE "${CMAKE_MATCH_2}" CACHE INTERNAL "The release date, from CHANGELOG.md")
