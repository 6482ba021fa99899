#include "RiserDisplay.h"

#include "PluginProcessor.h"
#include "Utf8.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;
using zirod::Param;

// The curve templates and the right-click menu that applies them.

namespace
{
    // the templates the menu's items 1 to 8 apply, in menu order
    constexpr int presets[RiserDisplay::kNumTemplates] = { 0, 1, 2, 3, 4, 5, 6, 7 };
}

riser::CurveShape RiserDisplay::curveTemplate (int number, float knobCurve)
{
    switch (number)
    {
        // the knob raises progress to 2^(2c) and a segment to 2^(3b): bend 2c/3 is the same course
        case 1: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, knobCurve * 2.0f / 3.0f }, { 1.0f, 1.0f, 0.0f } });
        case 2: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.6f }, { 1.0f, 1.0f, 0.0f } });
        case 3: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, -0.6f }, { 1.0f, 1.0f, 0.0f } });
        case 4: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.55f }, { 0.5f, 0.5f, -0.55f }, { 1.0f, 1.0f, 0.0f } });

        // four steps, each a vertical jump right after its x
        case 5: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.0f }, { 0.249f, 0.0f, 0.0f }, { 0.25f, 1.0f / 3.0f, 0.0f }, { 0.499f, 1.0f / 3.0f, 0.0f }, { 0.5f, 2.0f / 3.0f, 0.0f }, { 0.749f, 2.0f / 3.0f, 0.0f }, { 0.75f, 1.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });

        // a wave of alternately bent segments
        case 6: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, -0.3f }, { 0.3f, 0.5f, 0.3f }, { 0.45f, 0.3f, -0.3f }, { 0.7f, 0.8f, 0.3f }, { 0.82f, 0.65f, -0.3f }, { 1.0f, 1.0f, 0.0f } });

        // bent ramps with steep drops
        case 7: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.3f }, { 0.22f, 0.32f, 0.0f }, { 0.23f, 0.12f, 0.3f }, { 0.47f, 0.6f, 0.0f }, { 0.48f, 0.4f, 0.3f }, { 0.72f, 0.85f, 0.0f }, { 0.73f, 0.65f, 0.3f }, { 1.0f, 1.0f, 0.0f } });

        case 0:
        default: return riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 0.0f } });
    }
}

juce::PopupMenu RiserDisplay::createPresetMenu (bool drawnCurveIsOn)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Kurve zeichnen");
    menu.addItem (1, "Gerade");
    menu.addItem (2, zirod::utf8 ("Aus dem Kurven-Regler übernehmen"));
    menu.addItem (3, "Langsamer Start");
    menu.addItem (4, "Schneller Start");
    menu.addItem (5, "S-Kurve");
    menu.addItem (6, "Treppe (4 Stufen)");
    menu.addItem (7, "Welle");
    menu.addItem (8, zirod::utf8 ("Sägezahn"));
    menu.addSeparator();
    menu.addItem (kBackToKnobItem, zirod::utf8 ("Zurück zum Kurven-Regler"), drawnCurveIsOn);
    return menu;
}

void RiserDisplay::showPresetMenu()
{
    // the menu outlives this call: the result finds the display only if it still exists
    createPresetMenu (drawnCurveOn())
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [safeThis = juce::Component::SafePointer<RiserDisplay> (this)] (int result) {
                            if (safeThis != nullptr)
                                safeThis->presetChosen (result);
                        });
}

void RiserDisplay::presetChosen (int result)
{
    if (result == kBackToKnobItem)
    {
        // the drawn curve stays stored for the way back
        if (processor.parameters().object (Param::curveMode).getValue() > 0.5f)
            setCurveMode (false);

        return;
    }

    if (result >= 1 && result <= kNumTemplates)
    {
        const auto before = processor.getCurve();
        commit (curveTemplate (presets[result - 1], processor.parameters().plain (Param::curve)));
        recordEdit (before);
    }
}
