/*
 * Asks the standalone wrapper's holder for its current audio device and turns the answer into this
 * component's visibility. The state is polled: update() looks it up afresh, so a device that stops
 * or returns is noticed only at the next call. The button fetches the holder again when clicked,
 * so no pointer to it is kept.
 */
#include "AudioDeviceNotice.h"

#include "Palette.h"
#include "TarnFont.h"
#include "Utf8.h"

#include <juce_audio_utils/juce_audio_utils.h>

#if JucePlugin_Build_Standalone
// the framework's standalone wrapper: its holder owns the app's audio device manager
// and the settings dialog; in a plugin host there is no holder
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace
{
    namespace palette = tarn::palette;

    /** Whether this is the standalone app and it has no audio device running. */
    bool standaloneIsSilent()
    {
#if JucePlugin_Build_Standalone
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
        {
            // No device at all and a device that is open but stopped both count as silent.
            auto* device = holder->deviceManager.getCurrentAudioDevice();
            return device == nullptr || ! device->isPlaying();
        }
#endif
        // Reached without a holder, or in a build without the standalone code: the notice stays
        // hidden.
        return false;
    }

    void openStandaloneAudioSettings()
    {
#if JucePlugin_Build_Standalone
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
            holder->showAudioSettingsDialog();
#endif
    }
}

AudioDeviceNotice::AudioDeviceNotice()
{
    message.setText (zirod::utf8 ("Kein Audiogerät geöffnet: Yon's Zirod ist nicht zu hören."),
                     juce::dontSendNotification);
    message.setFont (tarn::font (15.0f, 1));
    message.setJustificationType (juce::Justification::centred);
    message.setColour (juce::Label::textColourId, palette::whiteKey);
    addAndMakeVisible (message);

    settingsButton.setButtonText (zirod::utf8 ("Audio-Einstellungen öffnen …"));
    settingsButton.setTooltip (zirod::utf8 (
        "Audiogerät wählen (ALSA oder JACK); dasselbe bietet „Optionen“ oben links"));
    settingsButton.onClick = [] { openStandaloneAudioSettings(); };
    addAndMakeVisible (settingsButton);

    // Hidden until update() has found a reason to show it.
    setVisible (false);
}

void AudioDeviceNotice::update()
{
    const auto silent = standaloneIsSilent();

    if (silent != isVisible())
        setVisible (silent);
}

void AudioDeviceNotice::paint (juce::Graphics& g)
{
    // The 2-pixel outline is centred on the box's edge, so the 1-pixel inset keeps its outer half
    // inside the bounds.
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (palette::faded (palette::noticeNavy, 0xf2));
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (palette::warning);
    g.drawRoundedRectangle (box, 8.0f, 2.0f);
}

void AudioDeviceNotice::resized()
{
    auto area = getLocalBounds().reduced (12, 8);
    // removeFromTop also shrinks area: at a height of 76, 60 remain after the margins, 30 for the
    // message and 30 for the button.
    message.setBounds (area.removeFromTop (area.getHeight() / 2));
    settingsButton.setBounds (area.withSizeKeepingCentre (260, area.getHeight()));
}
