#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The first window of this type on the desktop, or null. */
template <typename Type>
Type* shownOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = dynamic_cast<Type*> (desktop.getComponent (i)))
            return c;

    return nullptr;
}

/** Adds the texts a component and its children show: their labels, boxes and buttons,
    and with titles also the titles they tell assistive technology (a menu's items). */
inline void collectTexts (juce::Component& c, juce::StringArray& texts, bool withTitles = false)
{
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        texts.add (label->getText());
    else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        texts.add (box->getText());
    else if (auto* button = dynamic_cast<juce::Button*> (&c))
        texts.add (button->getButtonText());

    if (withTitles)
        if (auto* handler = c.getAccessibilityHandler())
            texts.add (handler->getTitle());

    for (auto* child : c.getChildren())
        collectTexts (*child, texts, withTitles);
}
