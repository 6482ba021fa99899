#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// The framework's message manager and timers must exist for processors and editors.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
