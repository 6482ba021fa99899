#include "ParameterMirror.h"

#include <memory>

namespace
{
    /** One timer for all mirrors, there while any mirror is (message thread only). */
    class MirrorPoll final : private juce::Timer
    {
    public:
        static constexpr int kHz = 30;

        static void add (ParameterMirror& mirror)
        {
            if (instance == nullptr)
                instance = std::make_unique<MirrorPoll>();

            instance->mirrors.add (&mirror);
        }

        static void remove (ParameterMirror& mirror)
        {
            if (instance == nullptr)
                return;

            instance->mirrors.removeFirstMatchingValue (&mirror);

            if (instance->mirrors.isEmpty())
                instance.reset();
        }

        static void pollAll()
        {
            if (instance != nullptr)
                instance->timerCallback();
        }

        MirrorPoll() { startTimerHz (kHz); }

    private:
        void timerCallback() override
        {
            for (auto* mirror : mirrors)
                mirror->poll();
        }

        juce::Array<ParameterMirror*> mirrors;

        static std::unique_ptr<MirrorPoll> instance;
    };

    std::unique_ptr<MirrorPoll> MirrorPoll::instance;
}

ParameterMirror::ParameterMirror (juce::RangedAudioParameter& p)
    : juce::RangedAudioParameter (juce::ParameterID { p.getParameterID(), p.getVersionHint() }, p.getName (1024)),
      original (p),
      value (p.getValue())
{
    addListener (&gestureForwarder);
    original.addListener (&originalListener);
    MirrorPoll::add (*this);
}

ParameterMirror::~ParameterMirror()
{
    MirrorPoll::remove (*this);
    original.removeListener (&originalListener);
    removeListener (&gestureForwarder);
}

void ParameterMirror::pollAll()
{
    MirrorPoll::pollAll();
}

void ParameterMirror::poll()
{
    const auto now = original.getValue();

    if (setting || now == value)
        return;

    value = now;
    sendValueChangedMessageToListeners (now);
}

void ParameterMirror::setValue (float newValue)
{
    // a control moved; the attachments hear of it from the framework right after, and
    // the value the parameter kept (its own steps) is not news to the next poll
    {
        const juce::ScopedValueSetter<bool> ownChange (setting, true);
        original.setValueNotifyingHost (newValue);
    }

    value = original.getValue();
}

void ParameterMirror::OriginalListener::parameterValueChanged (int, float)
{
    // the audio thread (a host's automation) must not wait here: the poll picks it up.
    // On the message thread the controls follow right after this call, outside the
    // listener lock that the audio thread may be waiting for.
    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void ParameterMirror::GestureForwarder::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (gestureIsStarting)
        mirror.original.beginChangeGesture();
    else
        mirror.original.endChangeGesture();
}
