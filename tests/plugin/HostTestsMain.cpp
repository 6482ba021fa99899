// One host program for the plugin tests that need the framework's VST3 and LV2 hosting,
// so that hosting is compiled once: damaged saved states, and the factory presets.

#include <cstring>

int runDamagedStateHost (int argc, char** argv);
int runPresetHost (int argc, char** argv);

int main (int argc, char** argv)
{
    if (argc > 1 && std::strcmp (argv[1], "presets") == 0)
        return runPresetHost (argc - 1, argv + 1);

    return runDamagedStateHost (argc, argv);
}
