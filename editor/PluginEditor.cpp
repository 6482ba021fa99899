#include "PluginEditor.h"

ZereRiserEditor::ZereRiserEditor (ZereRiserProcessor& p)
    : AudioProcessorEditor (p),
      riserProcessor (p)
{
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (content);
    setSize (kDesignWidth, kDesignHeight);
}

ZereRiserEditor::~ZereRiserEditor()
{
    // the children still point at the look-and-feel until it is taken off
    setLookAndFeel (nullptr);
}

void ZereRiserEditor::paint (juce::Graphics&)
{
    // Content paints the whole surface
}

void ZereRiserEditor::resized()
{
    // the layout lives in design pixels: one transform scales all of it to the window
    content.setBounds (0, 0, kDesignWidth, kDesignHeight);
    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) kDesignWidth));
}
