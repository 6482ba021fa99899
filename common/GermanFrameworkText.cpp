#include "GermanFrameworkText.h"

#include "BinaryData.h"

#include <mutex>

namespace zirod
{

    namespace
    {
        /** The framework's own English texts in German: what the standalone app's menu and its
        audio and MIDI settings, the file dialogs, message boxes and the value boxes' text
        menu show. They come from the translation file embedded with the assets. */
        juce::LocalisedStrings germanFrameworkText()
        {
            return juce::LocalisedStrings (juce::String::fromUTF8 (BinaryData::frameworkde_txt,
                                                                   BinaryData::frameworkde_txtSize),
                                           false);
        }

        std::mutex usersLock;
        int users = 0;
        const juce::LocalisedStrings* installed = nullptr;   // ours, while the framework holds them
    }

    GermanFrameworkText::GermanFrameworkText()
    {
        const std::lock_guard<std::mutex> lock (usersLock);

        if (users++ == 0 && juce::LocalisedStrings::getCurrentMappings() == nullptr)
        {
            auto* strings = new juce::LocalisedStrings (germanFrameworkText());
            juce::LocalisedStrings::setCurrentMappings (strings);   // the framework owns them now
            installed = strings;
        }
    }

    GermanFrameworkText::~GermanFrameworkText()
    {
        const std::lock_guard<std::mutex> lock (usersLock);

        if (--users == 0)
        {
            // taken away with the last instrument: none is left over at exit for the leak check
            if (installed != nullptr && juce::LocalisedStrings::getCurrentMappings() == installed)
                juce::LocalisedStrings::setCurrentMappings (nullptr);

            installed = nullptr;
        }
    }

    void translateButtonsOf (juce::Component& window)
    {
        for (auto* child : window.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child))
            {
                const auto text = button->getButtonText();
                const auto translated = juce::translate (text);

                if (translated != text)
                    button->setButtonText (translated);
            }
        }
    }

}   // namespace zirod
