#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zirod
{

    /** While one of these lives, the framework's TRANS finds the German texts.

    The first one installs them, the last one takes them away again, so they live only as
    long as an instrument does. Mappings installed by someone else are left as they are:
    their language wins. In a host the framework is the plugin's own copy (its symbols are
    hidden), so the host's and other plugins' texts never change. */
    class GermanFrameworkText
    {
    public:
        GermanFrameworkText();
        ~GermanFrameworkText();

    private:
        JUCE_DECLARE_NON_COPYABLE (GermanFrameworkText)
    };

    /** Passes the texts of a window's own buttons through TRANS: the standalone window names
    its "Options" button without it. A button without a translation keeps its text. */
    void translateButtonsOf (juce::Component& window);

}   // namespace zirod
