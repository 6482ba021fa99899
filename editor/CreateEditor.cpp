// The processor's editor is made on the editor's side, so that the instrument's own
// files need no editor header: the editor depends on the processor, never the reverse.

#include "PluginEditor.h"

juce::AudioProcessorEditor* ZereRiserProcessor::createEditor()
{
    return new ZereRiserEditor (*this);
}
