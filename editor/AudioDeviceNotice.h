#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The standalone app's word on a missing audio device. When no audio device is open
    (no sound card, a JACK server that is not running, a device another program holds),
    the keyboard still lights its keys but nothing sounds or moves; this notice, over the
    curve display, says so and opens the framework's audio settings, where the device's
    type and state are shown and another can be chosen. In a plugin host it never shows. */
class AudioDeviceNotice : public juce::Component
{
public:
    AudioDeviceNotice();

    /** Shows the notice while the standalone app has no running audio device, hides it otherwise. */
    void update();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label message;
    juce::TextButton settingsButton;
};
