#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "PluginProcessor.h"
#include "TarnLookAndFeel.h"

#include <memory>

/** The instrument's editor. Everything it shows lives on one design-size surface,
    Content, which the editor scales as a whole to the window. */
class ZereRiserEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kDesignWidth = 980;
    static constexpr int kDesignHeight = 680;

    explicit ZereRiserEditor (ZereRiserProcessor&);
    ~ZereRiserEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** The design-size surface: under its children the dark backdrop, the colour strip
        and the header art (badge, title, product name, tagline); over them the glow of a
        climbing riser and the faint full-size figure. */
    class Content : public juce::Component
    {
    public:
        /** With the badge and the figure embedded in the plugin. */
        Content();

        /** With the given SVG texts: one that does not parse leaves its picture out. */
        Content (const juce::String& badgeSvg, const juce::String& fighterSvg);

        ~Content() override;

        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;

        /** Where the product name and its two rules go for a text of this width. */
        struct NameLayout
        {
            float textX;
            juce::Rectangle<float> leftRule, rightRule;
        };

        static NameLayout layOutProductName (float textWidth);

        /** The square that holds the glow at every progress: what to repaint when it moves. */
        static juce::Rectangle<int> glowArea()    { return { 490, 90, 400, 400 }; }

        std::unique_ptr<juce::Drawable> badge;
        std::unique_ptr<juce::Drawable> fighter;

        /** The climbing riser's progress, 0 to 2, or -1 for no glow. */
        float shownProgress = -1.0f;

    private:
        void paintHeader (juce::Graphics&);
        void paintGlow (juce::Graphics&, float progress);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Content)
    };

private:
    ZereRiserProcessor& riserProcessor;
    TarnLookAndFeel lookAndFeel;
    Content content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZereRiserEditor)
};
