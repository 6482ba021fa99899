/*
 * Checks a row of buttons that stands for one parameter with choices, on the parameters of a real
 * processor. A test builds a row on one parameter, then changes the choice either by a button
 * click or through the parameter, as a host would. Both ways take effect on the message loop, so
 * the tests pump messages before they look at the result, or check first that nothing has moved
 * yet. The result is read in up to three places: the lit buttons, the calls of onChange and the
 * notifications a host would see. The remaining tests cover tooltips, joined edges and layout.
 */
#include "ChoiceButtons.h"
#include "PluginProcessor.h"
#include "TarnFont.h"
#include "TarnLookAndFeel.h"

#include "HostLog.h"

#include "Rendering.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct ChoiceRow : ::testing::Test
    {
        juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

        // The index is the parameter's plain value, while the host-facing setter takes 0 to 1,
        // hence the conversion. Listeners are called on the calling thread, so this can also play
        // a host that automates from another thread.
        void setChoice (const char* id, int index)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 ((float) index));
        }

        // Gathers the index of every lit button instead of stopping at the first, so that
        // comparing with a one-element array also fails when two buttons are lit or none is.
        static juce::Array<int> litButtons (const ChoiceButtons& row)
        {
            juce::Array<int> lit;

            for (int i = 0; i < row.getNumButtons(); ++i)
                if (row.getButton (i)->getToggleState())
                    lit.add (i);

            return lit;
        }

        // Belongs to the fixture, so it outlives the rows, which are locals of the test bodies and
        // refer to its parameters.
        ZereRiserProcessor processor;
    };
}

TEST_F (ChoiceRow, StartsWithTheCurrentChoiceLit)
{
    // Set before the row exists, and no messages are pumped afterwards, so the light must come
    // from the row's constructor and not from a later poll.
    setChoice ("noise", 4);
    ChoiceButtons row (parameter ("noise"), {});

    ASSERT_EQ (row.getNumButtons(), 7);
    EXPECT_EQ (litButtons (row), juce::Array<int> { 4 });
    EXPECT_EQ (row.getButton (4)->getButtonText(), "Violett");
    EXPECT_EQ (row.getButton (4)->getName(), "Violett");
    EXPECT_EQ (row.getButton (0)->getButtonText(), juce::String::fromUTF8 ("Weiß"));
}

TEST_F (ChoiceRow, LitButtonIsDrawnInTheAccentColour)
{
    // Declared before the row, so that it is destroyed after the component that uses it.
    TarnLookAndFeel lookAndFeel;
    ChoiceButtons row (parameter ("direction"), {});
    row.setLookAndFeel (&lookAndFeel);
    row.setBounds (0, 0, 270, 30);

    const auto image = render (row);
    const auto lit = row.getButton (0)->getBounds();
    const auto unlit = row.getButton (1)->getBounds();

    EXPECT_TRUE (coloursMatch (image.getPixelAt (lit.getX() + 5, lit.getCentreY()), juce::Colour (0xff2aa7ff), 25));
    // The wider tolerance makes this check stricter: an unlit button has to be further than 40
    // from the accent, while a lit one may be up to 25 off.
    EXPECT_FALSE (coloursMatch (image.getPixelAt (unlit.getX() + 5, unlit.getCentreY()), juce::Colour (0xff2aa7ff), 40));

    row.setLookAndFeel (nullptr);
}

TEST_F (ChoiceRow, ClickingTheLitButtonSendsNothing)
{
    ChoiceButtons row (parameter ("direction"), {});
    int changes = 0;
    row.onChange = [&] (int) { ++changes; };
    HostLog host (parameter ("direction"));

    // triggerClick() only posts the click, so nothing has happened until the messages are pumped.
    row.getButton (0)->triggerClick();
    pumpUntilHandled();

    EXPECT_TRUE (host.events.isEmpty()) << host.events.joinIntoString (", ");
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (litButtons (row), juce::Array<int> { 0 });
}

TEST_F (ChoiceRow, ClickingAnotherButtonIsOneCompleteGesture)
{
    ChoiceButtons row (parameter ("direction"), {});
    juce::Array<int> reported;
    row.onChange = [&] (int index) { reported.add (index); };
    HostLog host (parameter ("direction"));

    row.getButton (2)->triggerClick();
    pumpUntilHandled();

    // Comparing the whole list also rules out a second value or a gesture left open.
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value", "end" }));
    EXPECT_EQ (parameter ("direction").convertFrom0to1 (parameter ("direction").getValue()), 2.0f);
    EXPECT_EQ (litButtons (row), juce::Array<int> { 2 });
    EXPECT_EQ (reported, juce::Array<int> { 2 });
}

TEST_F (ChoiceRow, HostAutomationMovesTheLightOnTheMessageThread)
{
    ChoiceButtons row (parameter ("filter"), {});
    juce::Array<int> reported;
    row.onChange = [&] (int index) { reported.add (index); };

    // automation arrives on another thread, which the row never answers there: it
    // follows at its next poll on the message thread
    std::thread host ([this] { setChoice ("filter", 2); });
    // Once joined, the parameter has surely changed, yet no message has been handled, so the row
    // must still show its old choice.
    host.join();

    EXPECT_EQ (litButtons (row), juce::Array<int> { 0 });
    EXPECT_TRUE (reported.isEmpty());

    EXPECT_TRUE (pumpUntil ([&] { return litButtons (row) == juce::Array<int> { 2 }; }));
    EXPECT_EQ (reported, juce::Array<int> { 2 });

    // and from the message thread itself, once the parameter's listener call is over
    // (the audio thread may be waiting for its lock)
    setChoice ("filter", 1);
    // Even on the message thread the light must not move inside the setter: it stays at 2 until
    // the loop runs.
    EXPECT_EQ (litButtons (row), juce::Array<int> { 2 });
    EXPECT_TRUE (pumpUntil ([&] { return litButtons (row) == juce::Array<int> { 1 }; }));
    // The list still holds the first report, so this also shows that each change was reported once
    // and in order.
    EXPECT_EQ (reported, juce::Array<int> ({ 2, 1 }));
}

TEST_F (ChoiceRow, TooltipsGoToTheButtonsInOrder)
{
    // Two texts for seven buttons: the first two get them, and buttons 2 to 6 stay without a
    // tooltip.
    ChoiceButtons fewer (parameter ("noise"), { "eins", "zwei" });
    EXPECT_EQ (fewer.getButton (0)->getTooltip(), "eins");
    EXPECT_EQ (fewer.getButton (1)->getTooltip(), "zwei");

    for (int i = 2; i < fewer.getNumButtons(); ++i)
        EXPECT_TRUE (fewer.getButton (i)->getTooltip().isEmpty()) << i;

    // The other way round, three texts for two buttons: the surplus "drei" has no button and must
    // not disturb the row.
    ChoiceButtons more (parameter ("play"), { "eins", "zwei", "drei" });
    ASSERT_EQ (more.getNumButtons(), 2);
    EXPECT_EQ (more.getButton (1)->getTooltip(), "zwei");
}

TEST_F (ChoiceRow, ButtonsJoinAtTheirInnerEdges)
{
    const struct
    {
        const char* id;
        int count;
    } rows[] = { { "play", 2 }, { "direction", 3 }, { "noise", 7 } };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        ChoiceButtons row (parameter (r.id), {});
        ASSERT_EQ (row.getNumButtons(), r.count);

        for (int i = 0; i < r.count; ++i)
        {
            auto* button = row.getButton (i);
            // With three buttons, the first joins only on its right, the middle one on both sides
            // and the last only on its left.
            EXPECT_EQ (button->isConnectedOnLeft(), i > 0) << i;
            EXPECT_EQ (button->isConnectedOnRight(), i < r.count - 1) << i;
            // Buttons that neither toggle on a click nor share a radio group leave the light
            // entirely to the row.
            EXPECT_FALSE (button->getClickingTogglesState());
            EXPECT_EQ (button->getRadioGroupId(), 0);
        }
    }
}

TEST_F (ChoiceRow, WidthsFollowTheTextsAndFillTheRow)
{
    ChoiceButtons row (parameter ("direction"), {});
    // The row sits away from its parent's origin on purpose: button bounds are relative to the row
    // and must still start at 0.
    row.setBounds (290, 112, 270, 30);

    float total = 0.0f;
    juce::Array<float> weights;

    for (int i = 0; i < 3; ++i)
    {
        // A button's share is its text width plus 28 pixels, and the row's width is divided in
        // proportion to these shares.
        weights.add (tarn::lineWidth (tarn::font (13.0f, 1), row.getButton (i)->getButtonText()) + 28.0f);
        total += weights[i];
    }

    auto edge = 0;

    for (int i = 0; i < 3; ++i)
    {
        const auto bounds = row.getButton (i)->getBounds();
        SCOPED_TRACE (i);
        EXPECT_EQ (bounds.getX(), edge);   // no gap, no overlap
        EXPECT_EQ (bounds.getY(), 0);
        EXPECT_EQ (bounds.getHeight(), 30);
        // Edges fall on whole pixels, so a width may be one pixel off its exact share. The chained
        // edge check and the final 270 keep such errors from adding up.
        EXPECT_NEAR ((float) bounds.getWidth(), 270.0f * weights[i] / total, 1.0f);
        edge = bounds.getRight();
    }

    EXPECT_EQ (edge, 270);
    EXPECT_GT (row.getButton (2)->getWidth(), row.getButton (0)->getWidth());
    EXPECT_GT (row.getButton (2)->getWidth(), row.getButton (1)->getWidth());

    // a width that does not divide evenly still leaves no gaps
    row.setSize (97, 30);
    EXPECT_EQ (row.getButton (0)->getX(), 0);
    EXPECT_EQ (row.getButton (1)->getX(), row.getButton (0)->getRight());
    EXPECT_EQ (row.getButton (2)->getX(), row.getButton (1)->getRight());
    EXPECT_EQ (row.getButton (2)->getRight(), 97);
}

TEST_F (ChoiceRow, AParameterWithoutChoicesGivesAnEmptyRow)
{
    ChoiceButtons row (parameter ("tone"), { "Ton" });
    EXPECT_EQ (row.getNumButtons(), 0);
    EXPECT_EQ (row.getNumChildComponents(), 0);

    row.setBounds (0, 0, 200, 28);   // lays out nothing
    setChoice ("tone", 1);   // and follows nothing
}
