/*
 * Opens and closes editors on a living processor and checks that neither side keeps hold of the
 * other. Editors come from createEditorIfNeeded, and the test owns them. Each time,
 * editorBeingDeleted must run before the editor is destroyed, so that the processor gives up its
 * pointer while the object still exists. Parameters, keys and the sweep position are then moved
 * again without an editor, to bring out listeners or messages left behind.
 */
#include "EditorAccess.h"
#include "OnScreen.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <thread>

using Access = EditorTestAccess;

namespace
{
    // Each id must exist in the processor's apvts, because getParameter returns null for an
    // unknown one and the result is used unchecked.
    const char* const kEveryParameter[] = {
        "noise",
        "play",
        "filter",
        "length",
        "tempo",
        "targetMode",
        "direction",
        "octaves",
        "target",
        "tone",
        "rough",
        "cutoff",
        "resonance",
        "tracking",
        "curve",
        "curveMode",
        "swell",
        "swirl",
        "width",
        "release",
        "hall",
        "gain",
    };

    /** Moves every parameter, as a host's automation would, from a thread of the host's. */
    void automateEverything (ZereRiserProcessor& processor, float normalised)
    {
        std::thread host ([&] {
            for (const auto* id : kEveryParameter)
                processor.apvts.getParameter (id)->setValueNotifyingHost (normalised);
        });
        // Waiting here means that all changes are made before the function returns. It also blocks
        // the calling thread, so a parameter listener that waited for the message thread would
        // hang the test.
        host.join();
    }
}

TEST (EditorLifecycle, TheProcessorOpensThisEditor)
{
    ZereRiserProcessor processor;
    EXPECT_TRUE (processor.hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<ZereRiserEditor*> (editor.get()), nullptr);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
    EXPECT_EQ (editor->getWidth(), 980);
    EXPECT_EQ (editor->getHeight(), 680);

    processor.editorBeingDeleted (editor.get());
}

TEST (EditorLifecycle, OpensAndClosesManyTimesOnOneProcessor)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;

    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        // Cycles through 0, 0.25, 0.5, 0.75 and 1, so round 7 uses 2 / 4 = 0.5.
        const auto value = (float) (round % 5) / 4.0f;

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        auto* riserEditor = dynamic_cast<ZereRiserEditor*> (editor.get());
        ASSERT_NE (riserEditor, nullptr);

        // a fresh editor shows the state as it is now
        EXPECT_EQ (Access::targetBox (*riserEditor).isEnabled(), plainValue (processor, "targetMode") > 0.5f);
        // The previous round moved this parameter after its editor was gone, so the new editor can
        // only be right by reading the current state when it is built.
        EXPECT_EQ (Access::lengthBox (*riserEditor).getSelectedItemIndex(), (int) plainValue (processor, "length"));

        // it lives a little: painted, played, automated, resized
        if (round % 8 == 0)
        {
            editor->setSize (1960, 1360);
            render (*editor);
        }

        processor.keyboardState.noteOn (1, 48 + round, 1.0f);
        automateEverything (processor, value);
        fixture.run (256);
        // Rounds 0, 10, 20 and 30 pump messages for longer, so editors are closed after both short
        // and longer lives.
        pumpMessages (round % 10 == 0 ? 80 : 5);

        processor.editorBeingDeleted (editor.get());
        editor.reset();

        // what the editor listened to goes on without it
        processor.keyboardState.noteOff (1, 48 + round, 0.0f);
        automateEverything (processor, 1.0f - value);
        // Moves the mode once more after the sweep above, for example to 1 and then back to 0 in
        // round 0, so the next editor opens on a different mode from round to round.
        processor.apvts.getParameter ("targetMode")->setValueNotifyingHost (value);
        processor.sweepPosition.store (0.5f);
        fixture.run (256);
        // Gives messages posted during the round a chance to arrive while no editor exists.
        pumpMessages (5);
    }

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST (EditorLifecycle, OpensAndClosesInARealWindow)
{
    ZereRiserProcessor processor;

    for (int round = 0; round < 5; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

        {
            // The inner block takes the window away before the editor is deleted.
            OnScreen window (*editor);
            pumpMessages (60);
            editor->setSize (735, 510);
            pumpMessages (30);
        }

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        pumpMessages (10);
    }

    // Counts the components on the desktop, so a window left open by an earlier round would show
    // up here.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
}
