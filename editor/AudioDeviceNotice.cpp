#include "AudioDeviceNotice.h"

#include "TarnFont.h"

#include <juce_audio_utils/juce_audio_utils.h>

#if JucePlugin_Build_Standalone
 // the framework's standalone wrapper: its holder owns the app's audio device manager
 // and the settings dialog; in a plugin host there is no holder
 #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#endif

namespace
{
    /** Whether this is the standalone app and it has no audio device running. */
    bool standaloneIsSilent()
    {
       #if JucePlugin_Build_Standalone
        if (auto* holder = juce::StandalonePluginHolder::getInstance())
        {
            auto* device = holder->deviceManager.getCurrentAudioDevice();
            return device == nullptr || ! device->isPlaying();
        }
       #endif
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
    message.setText (juce::String::fromUTF8 ("Kein Audiogerät geöffnet: Yon's Zirod ist nicht zu hören."),
                     juce::dontSendNotification);
    message.setFont (tarn::font (15.0f, 1));
    message.setJustificationType (juce::Justification::centred);
    message.setColour (juce::Label::textColourId, juce::Colour (0xfff4f8ff));
    addAndMakeVisible (message);

    settingsButton.setButtonText (juce::String::fromUTF8 ("Audio-Einstellungen öffnen …"));
    settingsButton.setTooltip (juce::String::fromUTF8 (
        "Audiogerät wählen (ALSA oder JACK); dasselbe bietet „Options“ oben links"));
    settingsButton.onClick = [] { openStandaloneAudioSettings(); };
    addAndMakeVisible (settingsButton);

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
    const auto box = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (0xf2071a33));
    g.fillRoundedRectangle (box, 8.0f);
    g.setColour (juce::Colour (0xffffa53a));
    g.drawRoundedRectangle (box, 8.0f, 2.0f);
}

void AudioDeviceNotice::resized()
{
    auto area = getLocalBounds().reduced (12, 8);
    message.setBounds (area.removeFromTop (area.getHeight() / 2));
    settingsButton.setBounds (area.withSizeKeepingCentre (260, area.getHeight()));
}
