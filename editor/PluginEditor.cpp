#include "PluginEditor.h"

#include "JuceCompat.h"
#include "Palette.h"
#include "TarnFont.h"
#include "Utf8.h"

#include <iterator>

namespace
{
    namespace palette = tarn::palette;

    static_assert (ZereRiserEditor::kDesignWidth == EditorContent::kWidth
                       && ZereRiserEditor::kDesignHeight == EditorContent::kHeight,
                   "the surface is laid out at the editor's design size");

    // a control that is not in use stays visible but steps back
    constexpr float kUnusedAlpha = 0.35f;
    constexpr int kTimerHz = 30;
    constexpr int kTooltipDelayMs = 600;

    constexpr int kMinimumWidth = 735;
    constexpr int kMinimumHeight = 510;
    constexpr int kMaximumWidth = 1960;
    constexpr int kMaximumHeight = 1360;

    // C1 to C7: 43 white keys across the keyboard's 948 pixels
    constexpr int kLowestKey = 24;
    constexpr int kHighestKey = 96;
    constexpr int kWhiteKeys = 43;
    constexpr int kMiddleCOctave = 4;
    constexpr int kKeyPressBaseOctave = 4;   // the computer keys play from C3 (MIDI 48) up

    using zirod::Param;

    // the knobs from left to right, each on its parameter, named as the parameter is
    struct KnobRow
    {
        Param parameter;
        const char* tooltip;
    };

    constexpr KnobRow kKnobRows[] = {
        { Param::tone, "Wie deutlich der Zirod einen Ton hat: von reinem Rauschen bis zum klar gestimmten Heulen" },
        { Param::rough, "Von weichem, dunklem Rauschen bis zu scharfem Zischen" },
        { Param::cutoff, "Grenzfrequenz des Filters am Anfang des Risers" },
        { Param::resonance, "Betonung an der Grenzfrequenz – weit aufgedreht pfeift das Filter mit" },
        { Param::tracking, "Wie weit das Filter dem Ton folgt: 0 % steht still, 100 % läuft mit, 200 % doppelt so weit" },
        { Param::curve, "Verlauf des Anstiegs: früh steil oder erst zum Schluss" },
        { Param::swell, "Wie stark die Lautstärke mit dem Zirod wächst" },
        { Param::swirl, "Tremolo, das zum Ende hin immer schneller wird" },
        { Param::width, "Stereobreite, die mit dem Zirod aufgeht" },
        { Param::release, "Nachklingen nach dem Ende des Risers bzw. nach dem Loslassen" },
        { Param::hall, "Großer Raum" },
        { Param::gain, "Ausgangspegel" },
    };

    static_assert (std::size (kKnobRows) == 12, "one row per knob");

    constexpr size_t knobIndexOf (Param parameter)
    {
        for (size_t i = 0; i < std::size (kKnobRows); ++i)
            if (kKnobRows[i].parameter == parameter)
                return i;

        return std::size (kKnobRows);
    }

    // the knob that steps back while the drawn curve leads, wherever it sits in the row
    constexpr size_t kCurveKnob = knobIndexOf (Param::curve);
    static_assert (kCurveKnob < std::size (kKnobRows), "the curve knob is in the row");

    juce::StringArray texts (std::initializer_list<const char*> utf8Texts)
    {
        juce::StringArray result;

        for (const auto* text : utf8Texts)
            result.add (zirod::utf8 (text));

        return result;
    }

    juce::RangedAudioParameter& parameter (ZereRiserProcessor& p, Param id)
    {
        return p.parameters().object (id);
    }

    juce::StringArray noiseTooltips()
    {
        return texts ({ "Weißes Rauschen: alle Frequenzen gleich stark, hell und direkt",
                        "Rosa Rauschen: je Oktave gleich laut, ausgewogen und warm",
                        "Braunes Rauschen: dunkel und rumpelnd wie Brandung",
                        "Blaues Rauschen: Höhen betont, luftig",
                        "Violettes Rauschen: noch heller, fast reines Zischen",
                        "Graues Rauschen: für das Ohr in allen Lagen gleich laut",
                        "Samtrauschen: dünne Folge zufälliger Knackser, körnig und glatt zugleich" });
    }

    juce::StringArray playTooltips()
    {
        return texts ({ "Steigt, solange die Taste gedrückt ist, und bleibt dann auf dem Zielton",
                        "Ein Anschlag genügt: der Zirod läuft die volle Länge" });
    }

    juce::StringArray filterTooltips()
    {
        return texts ({ "Tiefpass: lässt die Tiefen durch, Cutoff öffnet nach oben",
                        "Bandpass: nur ein Band um den Cutoff, schmal mit viel Resonanz",
                        "Hochpass: nimmt die Tiefen weg, klassischer Whoosh" });
    }

    juce::StringArray directionTooltips()
    {
        return texts ({ "Beim Drücken vom gespielten Ton nach oben",
                        "Beim Drücken vom gespielten Ton nach unten (Downlifter)",
                        "Beim Drücken hinauf, beim Loslassen auf demselben Weg zurück zum gespielten Ton. "
                        "Bei „Einmalig“ geht es oben sofort wieder hinunter." });
    }

    juce::StringArray targetModeTooltips()
    {
        return texts ({ "Endton = gespielter Ton plus Oktaven",
                        "Endton = fester Zielton, egal welche Taste" });
    }
}

//==============================================================================
ZereRiserEditor::ZereRiserEditor (ZereRiserProcessor& p)
    : AudioProcessorEditor (p),
      riserProcessor (p),
      tooltipWindow (this, kTooltipDelayMs),
      display (p),
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard),
      noiseButtons (parameter (p, Param::noise), noiseTooltips()),
      playButtons (parameter (p, Param::play), playTooltips()),
      filterButtons (parameter (p, Param::filter), filterTooltips()),
      directionButtons (parameter (p, Param::direction), directionTooltips()),
      targetModeButtons (parameter (p, Param::targetMode), targetModeTooltips())
{
    // a state refused before the editor opened (the app's own saved one) was not the user's doing
    refusedStatesTold = riserProcessor.refusedStates.load();

    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (content);
    content.addAndMakeVisible (display);

    // an invisible link over the header art that content paints
    const auto website = websiteAddress();
    websiteLink.setURL (website);
    websiteLink.setTooltip (website.getDomain());
    websiteLink.setTitle ("Tarn Zaze Website");
    content.addAndMakeVisible (websiteLink);

    addCaption (noiseCaption, "RAUSCHEN");
    addCaption (playCaption, "SPIEL");
    addCaption (filterCaption, "FILTER");
    addCaption (lengthCaption, zirod::utf8 ("LÄNGE"));
    addCaption (targetCaption, "ZIEL");
    addCaption (directionCaption, "RICHTUNG");
    content.addAndMakeVisible (directionButtons);
    addCaption (tempoCaption, "TEMPO");
    content.addAndMakeVisible (noiseButtons);
    content.addAndMakeVisible (playButtons);
    content.addAndMakeVisible (filterButtons);
    content.addAndMakeVisible (targetModeButtons);

    addCombo (lengthBox, lengthAttachment, Param::length,
              zirod::utf8 ("Länge des Risers als Notenwert, passend zum Tempo der DAW (T = Triole, Punkt = punktiert)"));
    addCombo (octavesBox, octavesAttachment, Param::octaves,
              zirod::utf8 ("Wie viele Oktaven der Zirod vom gespielten Ton aus steigt (oder fällt)"));
    addCombo (targetBox, targetAttachment, Param::target,
              zirod::utf8 ("Fester Zielton, bei dem der Zirod ankommt"));

    targetModeButtons.onChange = [this] (int) { updateTargetMode(); };

    tempoSlider.setSliderStyle (juce::Slider::LinearBar);
    tempoSlider.setTooltip (zirod::utf8 ("Tempo für die eigenständige App. In der DAW gilt automatisch deren Tempo."));
    content.addAndMakeVisible (tempoSlider);
    tempoAttachment = std::make_unique<SliderMirrorAttachment> (parameter (riserProcessor, Param::tempo), tempoSlider);

    // a muted status line beside the bar; never squeezed
    tempoLabel.setFont (tarn::font (11.0f, 0));
    tempoLabel.setColour (juce::Label::textColourId, palette::muted);
    tempoLabel.setJustificationType (juce::Justification::centredLeft);
    tempoLabel.setMinimumHorizontalScale (1.0f);
    content.addAndMakeVisible (tempoLabel);

    for (size_t i = 0; i < knobs.size(); ++i)
        addKnob (knobs[i], kKnobRows[i].parameter, zirod::nameOf (kKnobRows[i].parameter),
                 zirod::utf8 (kKnobRows[i].tooltip));

    keyboard.setAvailableRange (kLowestKey, kHighestKey);
    keyboard.setOctaveForMiddleC (kMiddleCOctave);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setKeyPressBaseOctave (kKeyPressBaseOctave);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, palette::whiteKey);
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, palette::blackKey);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, palette::faded (palette::outline, 0x8c));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, palette::faded (palette::accent, 0x59));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, palette::glow);
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, palette::midnight);
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, palette::faded (palette::black, 0x59));
    content.addAndMakeVisible (keyboard);
    content.addChildComponent (deviceNotice);   // shows itself only in the app without a device

    content.sendLookAndFeelChange();

    // a new editor shows the processor's state at once
    updateTargetMode();
    timerCallback();

    setResizable (true, true);
    setResizeLimits (kMinimumWidth, kMinimumHeight, kMaximumWidth, kMaximumHeight);
    getConstrainer()->setFixedAspectRatio ((double) kDesignWidth / (double) kDesignHeight);
    setSize (kDesignWidth, kDesignHeight);

    // the keys play while the editor holds the focus, also when no child takes it
    setWantsKeyboardFocus (true);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    startTimerHz (kTimerHz);
}

ZereRiserEditor::~ZereRiserEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    // the children still point at the look-and-feel until it is taken off
    setLookAndFeel (nullptr);
}

juce::URL ZereRiserEditor::websiteAddress()
{
    // the company website the build gives the plugin formats
    return juce::URL (JucePlugin_ManufacturerWebsite);
}

//==============================================================================
juce::Label& ZereRiserEditor::addCaption (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (tarn::font (12.0f, 1).withExtraKerningFactor (0.3f));
    label.setJustificationType (juce::Justification::centredRight);   // against the control on its right
    content.addAndMakeVisible (label);
    return label;
}

void ZereRiserEditor::addKnob (Knob& knob, zirod::Param parameterID, const juce::String& caption,
                               const juce::String& tooltip)
{
    auto& slider = knob.slider;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 78, 18);
    slider.setTooltip (tooltip);

    // 270 degrees clockwise from lower left over the top to lower right
    slider.setRotaryParameters (1.25f * juce::MathConstants<float>::pi,
                                2.75f * juce::MathConstants<float>::pi, true);
    content.addAndMakeVisible (slider);

    knob.caption.setText (caption, juce::dontSendNotification);
    knob.caption.setJustificationType (juce::Justification::centred);
    knob.caption.setFont (tarn::font (12.5f, 1));
    content.addAndMakeVisible (knob.caption);

    knob.attachment = std::make_unique<SliderMirrorAttachment> (parameter (riserProcessor, parameterID), slider);
}

void ZereRiserEditor::addCombo (juce::ComboBox& box, std::unique_ptr<ComboAttachment>& attachment,
                                zirod::Param parameterID, const juce::String& tooltip)
{
    box.addItemList (parameter (riserProcessor, parameterID).getAllValueStrings(), 1);
    box.setTooltip (tooltip);
    box.setJustificationType (juce::Justification::centred);
    content.addAndMakeVisible (box);

    attachment = std::make_unique<ComboAttachment> (parameter (riserProcessor, parameterID), box);
}

void ZereRiserEditor::updateTargetMode()
{
    // Only one of the two boxes beside "ZIEL" decides the end note. The parameter's own
    // value, not the tree's raw copy: a change made on this thread reaches the row's
    // attachment before the tree has copied it.
    const auto& mode = parameter (riserProcessor, Param::targetMode);
    const auto fixed = mode.convertFrom0to1 (mode.getValue()) > 0.5f;

    octavesBox.setEnabled (! fixed);
    octavesBox.setAlpha (fixed ? kUnusedAlpha : 1.0f);
    targetBox.setEnabled (fixed);
    targetBox.setAlpha (fixed ? 1.0f : kUnusedAlpha);
}

void ZereRiserEditor::timerCallback()
{
    deviceNotice.update();
    riserProcessor.showIncomingNotes();

    // the knob curve steps back while the drawn curve leads, but stays turnable
    const auto drawn = riserProcessor.parameters().plain (Param::curveMode) > 0.5f;
    auto& curveKnob = knobs[kCurveKnob];
    curveKnob.slider.setAlpha (drawn ? kUnusedAlpha : 1.0f);
    curveKnob.caption.setAlpha (drawn ? kUnusedAlpha : 1.0f);

    tellAboutRefusedStates();

    const auto host = riserProcessor.hostTempo.load();
    tempoSlider.setEnabled (! host);
    tempoSlider.setAlpha (host ? kUnusedAlpha : 1.0f);
    tempoLabel.setText (host ? "DAW gibt den Takt vor" : "ohne DAW", juce::dontSendNotification);

    // only a climbing or holding riser glows, not a releasing one
    const auto sweep = zirod::PublishedSweep::decode (display.progress);
    const auto progress = sweep.stage == zirod::PublishedSweep::Stage::sweeping ? sweep.progress : -1.0f;

    if (! zirod::approximatelyEqual (progress, content.shownProgress))
    {
        content.shownProgress = progress;
        content.repaint (Content::glowArea());
    }
}

//==============================================================================
bool ZereRiserEditor::isTypingInATextBox() const
{
    return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

bool ZereRiserEditor::keyStateChanged (bool isKeyDown)
{
    // Key events rise from the focused component through its parents to here. The
    // keyboard compares every mapped key with its held notes, so hearing a change that
    // it has already handled itself changes nothing.
    if (isTypingInATextBox())
        return false;

    return keyboard.keyStateChanged (isKeyDown);
}

bool ZereRiserEditor::keyPressed (const juce::KeyPress& key)
{
    // a value box being typed in has its own undo and keeps its keys
    if (isTypingInATextBox())
        return false;

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y (Cmd on a Mac) step through the curve edits; with
    // none left the key goes on to the host, whose undo has the parameters
    const auto command = juce::ModifierKeys::commandModifier;

    if (key == juce::KeyPress ('z', command, 0))
        return display.undoCurveEdit();

    if (key == juce::KeyPress ('z', command | juce::ModifierKeys::shiftModifier, 0)
        || key == juce::KeyPress ('y', command, 0))
        return display.redoCurveEdit();

    // the keyboard's keys are used up here: a host would otherwise act on them too
    return keyboard.keyPressed (key);
}

bool ZereRiserEditor::isInTheStandaloneApp() const
{
    return riserProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

void ZereRiserEditor::parentHierarchyChanged()
{
    // the standalone window names its "Options" button without the framework's TRANS
    if (isInTheStandaloneApp())
        if (auto* window = getTopLevelComponent(); window != this)
            zirod::translateButtonsOf (*window);
}

juce::String ZereRiserEditor::refusedStateTitle()
{
    return zirod::utf8 ("Kein Zustand von Yon's Zirod");
}

juce::String ZereRiserEditor::refusedStateMessage()
{
    return zirod::utf8 ("Die Datei enthält keinen gespeicherten Zustand von Yon's Zirod "
                        "oder ist beschädigt. Es wurde nichts geändert.");
}

void ZereRiserEditor::tellAboutRefusedStates()
{
    // The framework's app loads a chosen file into the processor and has nothing to say
    // when the processor refuses it. In a host the state is the host's business.
    const auto refused = riserProcessor.refusedStates.load();

    if (refused == refusedStatesTold)
        return;

    refusedStatesTold = refused;

    if (isInTheStandaloneApp())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                refusedStateTitle(), refusedStateMessage(),
                                                {}, this);
}

void ZereRiserEditor::globalFocusChanged (juce::Component* focusedComponent)
{
    // The window around the editor (the standalone's, a host's) took the focus for
    // itself, as it does when it is activated: the editor takes it on, so the keys
    // play without a click on the keyboard first.
    if (focusedComponent != nullptr && focusedComponent != this && focusedComponent->isParentOf (this)
        && isShowing())
        grabKeyboardFocus();
}

//==============================================================================
void ZereRiserEditor::paint (juce::Graphics&)
{
    // Content paints the whole surface
}

void ZereRiserEditor::resized()
{
    // the layout lives in design pixels: one transform scales all of it to the window
    content.setBounds (0, 0, kDesignWidth, kDesignHeight);
    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) kDesignWidth));

    websiteLink.setBounds (18, 8, 330, 92);

    noiseCaption.setBounds (376, 12, 90, 28);
    noiseButtons.setBounds (472, 12, 490, 28);

    playCaption.setBounds (376, 46, 90, 28);
    playButtons.setBounds (472, 46, 180, 28);
    filterCaption.setBounds (658, 46, 64, 28);
    filterButtons.setBounds (728, 46, 234, 28);

    tempoCaption.setBounds (376, 80, 90, 24);
    tempoSlider.setBounds (472, 80, 180, 24);
    tempoLabel.setBounds (662, 80, 300, 24);

    lengthCaption.setBounds (16, 112, 56, 30);
    lengthBox.setBounds (78, 112, 112, 30);
    directionCaption.setBounds (200, 112, 84, 30);
    directionButtons.setBounds (290, 112, 270, 30);
    targetCaption.setBounds (570, 112, 46, 30);
    targetModeButtons.setBounds (622, 112, 160, 30);
    octavesBox.setBounds (790, 112, 82, 30);
    targetBox.setBounds (880, 112, 82, 30);

    display.setBounds (16, 152, 948, 184);
    deviceNotice.setBounds (210, 206, 560, 76);

    // one 79-pixel column per knob, its name 4 pixels wider on each side than the knob
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto column = 79 * (int) i;
        knobs[i].caption.setBounds (12 + column, 344, 87, 18);
        knobs[i].slider.setBounds (20 + column, 362, 71, 104);
    }

    keyboard.setBounds (16, 482, 948, 184);
    keyboard.setKeyWidth (948.0f / (float) kWhiteKeys);
}
