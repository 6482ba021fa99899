/*
 * Compares the editor's controls with literal tables of German texts, fonts and ranges, then
 * checks that controls and parameters drive each other. The fixture builds a fresh processor and
 * editor for each test, so a test may change values without putting them back. Knobs are addressed
 * by index, which ties the tests to the order of kKnobs. A control changed with a synchronous
 * notification can be read from its parameter on the next line, while a change made in the
 * parameter is awaited with the message loop running.
 */
#include "EditorAccess.h"
#include "OnScreen.h"
#include "TarnFont.h"
#include "Utf8.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

using Access = EditorTestAccess;
using zirod::utf8;

namespace
{
    struct EditorOnProcessor : ::testing::Test
    {
        // Declared before the editor, which is built on a reference to it: members are destroyed
        // in reverse order, so the editor goes first.
        ZereRiserProcessor processor;
        ZereRiserEditor editor { processor };
    };

    struct KnobRow
    {
        const char* parameterID;
        const char* caption;
        const char* tooltip;
    };

    // The order is the editor's own knob order, since a row is matched to Access::knob by its
    // index. Other tests use the same numbers directly, such as 0 for tone and 10 for hall, so a
    // knob inserted in the middle shifts them too.
    const KnobRow kKnobs[] = {
        { "tone", "Ton", "Wie deutlich der Zirod einen Ton hat: von reinem Rauschen bis zum klar gestimmten Heulen" },
        { "rough", "Rauheit", "Von weichem, dunklem Rauschen bis zu scharfem Zischen" },
        { "cutoff", "Cutoff", "Grenzfrequenz des Filters am Anfang des Risers" },
        { "resonance", "Resonanz", "Betonung an der Grenzfrequenz – weit aufgedreht pfeift das Filter mit" },
        { "tracking", "Mitlauf", "Wie weit das Filter dem Ton folgt: 0 % steht still, 100 % läuft mit, 200 % doppelt so weit" },
        { "curve", "Kurve", "Verlauf des Anstiegs: früh steil oder erst zum Schluss" },
        { "swell", "Anschwellen", "Wie stark die Lautstärke mit dem Zirod wächst" },
        { "swirl", "Wirbel", "Tremolo, das zum Ende hin immer schneller wird" },
        { "width", "Breite", "Stereobreite, die mit dem Zirod aufgeht" },
        { "release", "Ausklang", "Nachklingen nach dem Ende des Risers bzw. nach dem Loslassen" },
        { "hall", "Hall", "Großer Raum" },
        { "gain", "Lautstärke", "Ausgangspegel" },
    };

    // Walks a row of buttons and two parallel lists in step. A failing ASSERT leaves this helper
    // but not the test that called it, so the rows after a failing one are still checked.
    void expectButtons (ChoiceButtons& row, std::initializer_list<const char*> texts,
                        std::initializer_list<const char*> tooltips)
    {
        // Both sizes are settled before the loop, which runs by the length of texts and advances
        // tip without an end check.
        ASSERT_EQ (row.getNumButtons(), (int) texts.size());
        ASSERT_EQ (texts.size(), tooltips.size());

        int i = 0;
        auto tip = tooltips.begin();

        for (const auto* text : texts)
        {
            EXPECT_EQ (row.getButton (i)->getButtonText(), utf8 (text));
            EXPECT_EQ (row.getButton (i)->getTooltip(), utf8 (*tip)) << text;
            ++i;
            ++tip;
        }
    }
}

TEST_F (EditorOnProcessor, EveryKnobHasItsNameTooltipAndParameter)
{
    ASSERT_EQ (Access::numKnobs (editor), std::size (kKnobs));

    for (size_t i = 0; i < std::size (kKnobs); ++i)
    {
        const auto& row = kKnobs[i];
        SCOPED_TRACE (row.parameterID);
        auto& knob = Access::knob (editor, i);

        EXPECT_EQ (knob.caption.getText(), utf8 (row.caption));
        EXPECT_EQ (knob.caption.getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_EQ (knob.caption.getFont().getHeight(), 12.5f);
        EXPECT_TRUE (knob.caption.getFont().isBold());
        EXPECT_EQ (knob.slider.getTooltip(), utf8 (row.tooltip));

        auto& slider = knob.slider;
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (slider.isTextBoxEditable());

        const auto rotary = slider.getRotaryParameters();
        // The angles are 1.25 pi and 2.75 pi, clockwise from the top: the knob runs from the lower
        // left to the lower right, a sweep of 1.5 pi or 270 degrees.
        EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.9269910f);
        EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.6393805f);
        EXPECT_TRUE (rotary.stopAtEnd);

        // the slider takes its range, value and text from the parameter
        auto* parameter = processor.apvts.getParameter (row.parameterID);
        const auto range = parameter->getNormalisableRange();
        EXPECT_DOUBLE_EQ (slider.getMinimum(), range.start);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), range.end);
        EXPECT_NEAR (slider.getValue(), plainValue (processor, row.parameterID), 1.0e-6);
        // Catches a slider that falls back on its own number format, for example a bare number
        // where the parameter's text has a unit.
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), parameter->getCurrentValueAsText());
    }
}

// Button order is the order of the parameter's choices: the second noise button, Rosa, sets the
// noise parameter to 1. The five rows hold 7 + 2 + 3 + 3 + 2 = 17 buttons, the number the tooltip
// test counts.
TEST_F (EditorOnProcessor, ChoiceRowsCarryTheirChoicesAndTooltips)
{
    expectButtons (Access::noiseButtons (editor),
                   { "Weiß", "Rosa", "Braun", "Blau", "Violett", "Grau", "Samt" },
                   { "Weißes Rauschen: alle Frequenzen gleich stark, hell und direkt",
                     "Rosa Rauschen: je Oktave gleich laut, ausgewogen und warm",
                     "Braunes Rauschen: dunkel und rumpelnd wie Brandung",
                     "Blaues Rauschen: Höhen betont, luftig",
                     "Violettes Rauschen: noch heller, fast reines Zischen",
                     "Graues Rauschen: für das Ohr in allen Lagen gleich laut",
                     "Samtrauschen: dünne Folge zufälliger Knackser, körnig und glatt zugleich" });

    expectButtons (Access::playButtons (editor), { "Halten", "Einmalig" },
                   { "Steigt, solange die Taste gedrückt ist, und bleibt dann auf dem Zielton",
                     "Ein Anschlag genügt: der Zirod läuft die volle Länge" });

    expectButtons (Access::filterButtons (editor), { "Tiefpass", "Bandpass", "Hochpass" },
                   { "Tiefpass: lässt die Tiefen durch, Cutoff öffnet nach oben",
                     "Bandpass: nur ein Band um den Cutoff, schmal mit viel Resonanz",
                     "Hochpass: nimmt die Tiefen weg, klassischer Whoosh" });

    // The quotation marks are written as UTF-8 bytes. A hex escape swallows all hex digits that
    // follow, so the E of Einmalig would become part of the first mark if the literal were not
    // split there.
    expectButtons (Access::directionButtons (editor), { "Hoch", "Runter", "Hoch & zurück" },
                   { "Beim Drücken vom gespielten Ton nach oben",
                     "Beim Drücken vom gespielten Ton nach unten (Downlifter)",
                     "Beim Drücken hinauf, beim Loslassen auf demselben Weg zurück zum gespielten Ton. "
                     "Bei \xe2\x80\x9e"
                     "Einmalig\xe2\x80\x9c geht es oben sofort wieder hinunter." });

    expectButtons (Access::targetModeButtons (editor), { "Oktaven", "Zielton" },
                   { "Endton = gespielter Ton plus Oktaven",
                     "Endton = fester Zielton, egal welche Taste" });
}

TEST_F (EditorOnProcessor, ComboBoxesListTheirParametersChoices)
{
    const struct
    {
        juce::ComboBox& box;
        const char* id;
        int items;
        const char* first;
        const char* shown;
        const char* tooltip;
    } cases[] = {
        { Access::lengthBox (editor), "length", 21, "1/32", "1 Takt",
          "Länge des Risers als Notenwert, passend zum Tempo der DAW (T = Triole, Punkt = punktiert)" },
        { Access::octavesBox (editor), "octaves", 6, "1 Okt", "2 Okt",
          "Wie viele Oktaven der Zirod vom gespielten Ton aus steigt (oder fällt)" },
        { Access::targetBox (editor), "target", 85, "C1", "C6",
          "Fester Zielton, bei dem der Zirod ankommt" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const auto choices = processor.apvts.getParameter (c.id)->getAllValueStrings();

        ASSERT_EQ (c.box.getNumItems(), c.items);

        for (int i = 0; i < c.items; ++i)
        {
            // IDs count from 1 because a juce::ComboBox uses 0 for "nothing selected". Choice i of
            // the parameter therefore has the ID i + 1.
            EXPECT_EQ (c.box.getItemId (i), i + 1);
            EXPECT_EQ (c.box.getItemText (i), choices[i]);
        }

        EXPECT_EQ (c.box.getItemText (0), c.first);
        EXPECT_EQ (c.box.getText(), c.shown);
        EXPECT_EQ (c.box.getTooltip(), utf8 (c.tooltip));
        EXPECT_EQ (c.box.getJustificationType(), juce::Justification (juce::Justification::centred));
    }

    // a choice in the box reaches the parameter, and automation reaches the box
    Access::lengthBox (editor).setSelectedId (19, juce::sendNotificationSync);
    // ID 19 is the item at index 18, and the index is what the parameter holds. The synchronous
    // notification has run by the time setSelectedId returns, so nothing needs pumping here.
    EXPECT_EQ (plainValue (processor, "length"), 18.0f);

    // The list climbs in semitones from C1 at 0, so 12 is one octave higher, C2.
    setPlainValue (processor, "target", 12.0f);
    EXPECT_TRUE (pumpUntil ([&] { return Access::targetBox (editor).getText() == "C2"; }));
}

TEST_F (EditorOnProcessor, CaptionsNameTheirSections)
{
    const struct
    {
        juce::Label& label;
        const char* text;
    } cases[] = {
        { Access::noiseCaption (editor), "RAUSCHEN" },
        { Access::playCaption (editor), "SPIEL" },
        { Access::filterCaption (editor), "FILTER" },
        { Access::lengthCaption (editor), "LÄNGE" },
        { Access::directionCaption (editor), "RICHTUNG" },
        { Access::targetCaption (editor), "ZIEL" },
        { Access::tempoCaption (editor), "TEMPO" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.label.getText(), utf8 (c.text));
        EXPECT_EQ (c.label.getJustificationType(), juce::Justification (juce::Justification::centredRight)) << c.text;
        EXPECT_EQ (c.label.getFont().getHeight(), 12.0f) << c.text;
        EXPECT_TRUE (c.label.getFont().isBold()) << c.text;
        // Kerning is a share of the font height: 0.3 at a height of 12 adds about 3.6 between
        // letters.
        EXPECT_FLOAT_EQ (c.label.getFont().getExtraKerningFactor(), 0.3f) << c.text;
    }
}

TEST_F (EditorOnProcessor, TempoBarAndStatusText)
{
    auto& slider = Access::tempoSlider (editor);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ (slider.getTooltip(), utf8 ("Tempo für die eigenständige App. In der DAW gilt automatisch deren Tempo."));
    EXPECT_DOUBLE_EQ (slider.getValue(), 120.0);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "120.0 BPM");

    slider.setValue (96.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (processor, "tempo"), 96.5f);

    auto& label = Access::tempoLabel (editor);
    EXPECT_EQ (label.getText(), "ohne DAW");
    EXPECT_EQ (label.getFont().getHeight(), 11.0f);
    EXPECT_FALSE (label.getFont().isBold());
    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xffa9bbd6u);
    // findColour also answers with a look-and-feel colour, so this demands that the colour is set
    // on the label itself.
    EXPECT_TRUE (label.isColourSpecified (juce::Label::textColourId));
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_FLOAT_EQ (label.getMinimumHorizontalScale(), 1.0f);
}

TEST_F (EditorOnProcessor, EveryControlExplainsItselfInATooltip)
{
    // every control a user can reach shows German help; only the captions, the status
    // text, the keyboard, the display and the surface itself go without
    std::vector<juce::Component*> silent { &Access::noiseCaption (editor), &Access::playCaption (editor),
                                           &Access::filterCaption (editor), &Access::lengthCaption (editor),
                                           &Access::directionCaption (editor), &Access::targetCaption (editor),
                                           &Access::tempoCaption (editor), &Access::tempoLabel (editor),
                                           &Access::keyboard (editor), &Access::display (editor) };

    for (size_t i = 0; i < Access::numKnobs (editor); ++i)
        silent.push_back (&Access::knob (editor, i).caption);

    // The loop would also pass on an empty surface. The total of 35 at the end makes the test fail
    // when a control disappears.
    int controls = 0;

    for (auto* child : Access::content (editor).getChildren())
    {
        // Silent components are recognised by address. A new child of the surface must be listed
        // above or carry a tooltip, otherwise the checks below fail.
        if (std::find (silent.begin(), silent.end(), child) != silent.end())
            continue;

        // The tooltip belongs to the button inside the notice, which the loop does not reach
        // because it visits only direct children of the surface.
        if (child == &Access::deviceNotice (editor))
        {
            EXPECT_TRUE (Access::deviceNotice (editor).settingsButton.getTooltip().isNotEmpty());
            ++controls;
            continue;
        }

        if (auto* row = dynamic_cast<ChoiceButtons*> (child))
        {
            for (int i = 0; i < row->getNumButtons(); ++i, ++controls)
                EXPECT_TRUE (row->getButton (i)->getTooltip().isNotEmpty()) << row->getButton (i)->getButtonText();

            continue;
        }

        // Tooltip support is a base class separate from juce::Component, which sliders, combo
        // boxes and buttons add, so it takes a cross cast to find it. The ASSERT stops on null
        // before the pointer is used.
        auto* client = dynamic_cast<juce::SettableTooltipClient*> (child);
        ASSERT_NE (client, nullptr) << typeid (*child).name();
        EXPECT_TRUE (client->getTooltip().isNotEmpty()) << typeid (*child).name();
        ++controls;
    }

    // 12 knobs, 17 choice buttons, 3 combo boxes, the tempo bar, the link and the
    // standalone app's button to its audio settings
    EXPECT_EQ (controls, 12 + 17 + 3 + 1 + 1 + 1);
}

TEST_F (EditorOnProcessor, TheHeaderArtLinksToTheMakersWebsite)
{
    auto& link = Access::websiteLink (editor);

    // Ties the editor's address to the plug-in's build settings; the literal below pins the value,
    // so a change made in both places is noticed too.
    EXPECT_EQ (ZereRiserEditor::websiteAddress().toString (true), JucePlugin_ManufacturerWebsite);
    EXPECT_EQ (link.getURL().toString (true), "https://www.tarnzaze.com");
    EXPECT_EQ (link.getTooltip(), "www.tarnzaze.com");
    // The button has no text, so the title is what a screen reader can announce.
    EXPECT_EQ (link.getTitle(), "Tarn Zaze Website");
    EXPECT_TRUE (link.getButtonText().isEmpty());
    EXPECT_EQ (link.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // without text it draws nothing: the header art shows through
    const auto image = render (link);
    EXPECT_EQ (countPixels (image, [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}

TEST_F (EditorOnProcessor, TooltipsKeepTheirSizeAtEveryScale)
{
    auto& tooltips = Access::tooltipWindow (editor);
    auto& hall = Access::knob (editor, 10).slider;

    // the tooltip window sits on the editor itself, outside the scaled surface
    EXPECT_EQ (tooltips.getParentComponent(), &editor);

    // Resizes the editor, shows the hall knob's tooltip at once without the hover delay, and
    // returns the tip's size. The height keeps the proportion of 980 to 680 in whole pixels: 1960
    // gives 1360 and 735 gives 510, which are scales of 2 and 0.75.
    const auto shownSize = [&] (int width) {
        editor.setSize (width, width * 680 / 980);
        tooltips.displayTip (hall.localPointToGlobal (juce::Point<int> (30, 30)), hall.getTooltip());
        // The knob moves on the screen as the surface is scaled, so the tip's position is dropped
        // and its size alone compared.
        const auto size = tooltips.getBounds().withZeroOrigin();
        EXPECT_TRUE (tooltips.isVisible());
        tooltips.hideTip();
        return size;
    };

    const auto designSize = shownSize (980);
    // Empty rectangles would compare equal as well, so the reference has to be a real size first.
    EXPECT_GT (designSize.getWidth(), 40);
    EXPECT_EQ (shownSize (1960), designSize);
    EXPECT_EQ (shownSize (735), designSize);
}

TEST_F (EditorOnProcessor, AKnobsValueBoxTakesATypedValue)
{
    auto& slider = Access::knob (editor, 0).slider;   // tone

    // juce::Slider does not hand out its text box, so it is looked up as the label among the
    // slider's children.
    juce::Label* valueBox = nullptr;

    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            valueBox = label;

    ASSERT_NE (valueBox, nullptr);
    EXPECT_TRUE (valueBox->isEditable());

    // across the knob's full width, 20 pixels high, below the knob
    EXPECT_EQ (valueBox->getBounds(), juce::Rectangle<int> (0, 84, 71, 20));
    EXPECT_EQ (valueBox->getText(), "55 %");

    OnScreen window (editor);   // typing needs the keyboard focus, which only what shows can take
    valueBox->showEditor();
    auto* textEditor = valueBox->getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    textEditor->setText ("80");   // a plain number on a percentage knob is in percent
    // False keeps what was typed, where true would discard it. The text then travels through the
    // slider to the parameter. The label deletes its editor here, so textEditor must not be used
    // afterwards.
    valueBox->hideEditor (false);

    // The percentage is stored as a fraction, 80 as 0.8, and the box is rewritten with its unit.
    EXPECT_FLOAT_EQ (plainValue (processor, "tone"), 0.8f);
    EXPECT_EQ (valueBox->getText(), "80 %");
}
