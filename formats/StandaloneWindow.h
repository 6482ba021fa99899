#pragma once

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// the window's header defines a menu callback that only the framework's own app uses
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wunused-function")
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace zirod
{

/** The framework's plugin window with its own Options menu, whose "Load a saved state"
    reads the chosen file through the state file reader: the framework's reads any file
    whole, so a device (/dev/zero) exhausted the memory and a pipe stalled the app. What
    it refuses is told in German, and the sound stays as it was. */
class StandaloneWindow final : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

    /** Asks for a saved state file and loads it, as the menu's entry does. */
    void askUserToLoadState();

private:
    void buttonClicked (juce::Button*) override;
};

} // namespace zirod
