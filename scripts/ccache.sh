# Sourced by the build scripts after scripts/setup.sh: compile through ccache when it is
# installed, so that a tree built again on the same machine (another build folder, a
# clean clone) takes the objects compiled before instead of compiling the framework anew.
# base_dir makes the paths inside the tree relative, so a clone in another folder hits
# the same entries (the build writes debug information relative to the tree, too).
if command -v ccache > /dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
    export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
