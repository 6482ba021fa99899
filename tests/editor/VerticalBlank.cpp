/*
 * Tries a vertical blank wait on the outputs of each graphics adapter until one returns S_OK;
 * outside Windows the answer is true without asking.
 */
#include "VerticalBlank.h"

#if defined(_WIN32)

 #include <windows.h>
 #include <dxgi.h>

bool displayReportsVerticalBlank()
{
    IDXGIFactory* factory = nullptr;

    if (FAILED (CreateDXGIFactory (__uuidof(IDXGIFactory), reinterpret_cast<void**> (&factory))))
        return false;

    bool reported = false;
    IDXGIAdapter* adapter = nullptr;

    // The flag is tested before the enumeration call, so after a success no further adapter is
    // fetched that would then need releasing.
    for (UINT a = 0; ! reported && factory->EnumAdapters (a, &adapter) != DXGI_ERROR_NOT_FOUND; ++a)
    {
        IDXGIOutput* output = nullptr;

        for (UINT o = 0; ! reported && adapter->EnumOutputs (o, &output) != DXGI_ERROR_NOT_FOUND; ++o)
        {
            // the same wait the framework's repaint thread makes: at most one frame
            reported = output->WaitForVBlank() == S_OK;
            output->Release();
        }

        adapter->Release();
    }

    factory->Release();
    return reported;
}

#else

bool displayReportsVerticalBlank()
{
    return true;
}

#endif
