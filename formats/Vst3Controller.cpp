#include "Vst3Controller.h"

#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include "Vst3Forwarding.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

// the SDK's interfaces have no virtual destructors: these objects delete themselves
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

namespace
{
    using namespace Steinberg;

    using zirod::vst3::sameIid;

    /** Every interface of the framework's controller that a host asks for is offered
        here, each call passed on; only the parameters' flags differ. Interfaces it does
        not know are the framework's own. */
    class ControllerWithHiddenMidiParameters final : public Vst::IEditController,
                                                     public Vst::IEditController2,
                                                     public Vst::IMidiMapping,
                                                     public zirod::vst3::ForwardedUnitInfo,
                                                     public zirod::vst3::ForwardedConnectionPoint
    {
    public:
        /** Takes over one reference to the framework's controller. */
        explicit ControllerWithHiddenMidiParameters (FUnknown* frameworkController) : inner (frameworkController)
        {
            controller = queried<Vst::IEditController>();
            controller2 = queried<Vst::IEditController2>();
            midiMapping = queried<Vst::IMidiMapping>();
            units = queried<Vst::IUnitInfo>();
            connection = queried<Vst::IConnectionPoint>();
        }

        bool isComplete() const
        {
            return controller != nullptr && controller2 != nullptr && midiMapping != nullptr
                && units != nullptr && connection != nullptr;
        }

        //==============================================================================
        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            if (sameIid (wanted, FUnknown::iid) || sameIid (wanted, IPluginBase::iid) || sameIid (wanted, Vst::IEditController::iid))
                return handOut (static_cast<Vst::IEditController*> (this), obj);

            if (sameIid (wanted, Vst::IEditController2::iid)) return handOut (static_cast<Vst::IEditController2*> (this), obj);
            if (sameIid (wanted, Vst::IMidiMapping::iid)) return handOut (static_cast<Vst::IMidiMapping*> (this), obj);
            if (sameIid (wanted, Vst::IUnitInfo::iid)) return handOut (static_cast<Vst::IUnitInfo*> (this), obj);
            if (sameIid (wanted, Vst::IConnectionPoint::iid)) return handOut (static_cast<Vst::IConnectionPoint*> (this), obj);

            return inner->queryInterface (wanted, obj);
        }

        uint32 PLUGIN_API addRef() override { return (uint32) ++refCount; }

        uint32 PLUGIN_API release() override
        {
            const auto remaining = --refCount;

            if (remaining == 0)
                delete this;

            return (uint32) remaining;
        }

        //==============================================================================
        // the one call that is not simply passed on
        tresult PLUGIN_API getParameterInfo (int32 index, Vst::ParameterInfo& info) override
        {
            const auto result = controller->getParameterInfo (index, info);

            if (result == kResultOk && isMidiControllerParameter (info.id))
                info.flags |= Vst::ParameterInfo::kIsHidden;

            return result;
        }

        tresult PLUGIN_API initialize (FUnknown* context) override { return controller->initialize (context); }
        tresult PLUGIN_API terminate() override { return controller->terminate(); }
        tresult PLUGIN_API setComponentState (IBStream* state) override { return controller->setComponentState (state); }
        tresult PLUGIN_API setState (IBStream* state) override { return controller->setState (state); }
        tresult PLUGIN_API getState (IBStream* state) override { return controller->getState (state); }
        int32 PLUGIN_API getParameterCount() override { return controller->getParameterCount(); }
        tresult PLUGIN_API getParamStringByValue (Vst::ParamID id, Vst::ParamValue value, Vst::String128 text) override
        {
            return controller->getParamStringByValue (id, value, text);
        }
        tresult PLUGIN_API getParamValueByString (Vst::ParamID id, Vst::TChar* text, Vst::ParamValue& value) override
        {
            return controller->getParamValueByString (id, text, value);
        }
        Vst::ParamValue PLUGIN_API normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue value) override
        {
            return controller->normalizedParamToPlain (id, value);
        }
        Vst::ParamValue PLUGIN_API plainParamToNormalized (Vst::ParamID id, Vst::ParamValue value) override
        {
            return controller->plainParamToNormalized (id, value);
        }
        Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID id) override { return controller->getParamNormalized (id); }
        tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override
        {
            return controller->setParamNormalized (id, value);
        }
        tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* handler) override
        {
            return controller->setComponentHandler (handler);
        }
        IPlugView* PLUGIN_API createView (FIDString name) override { return controller->createView (name); }

        //==============================================================================
        tresult PLUGIN_API setKnobMode (Vst::KnobMode mode) override { return controller2->setKnobMode (mode); }
        tresult PLUGIN_API openHelp (TBool onlyCheck) override { return controller2->openHelp (onlyCheck); }
        tresult PLUGIN_API openAboutBox (TBool onlyCheck) override { return controller2->openAboutBox (onlyCheck); }

        tresult PLUGIN_API getMidiControllerAssignment (int32 bus, int16 channel, Vst::CtrlNumber number, Vst::ParamID& id) override
        {
            return midiMapping->getMidiControllerAssignment (bus, channel, number, id);
        }

        //==============================================================================

        //==============================================================================

    private:
        ~ControllerWithHiddenMidiParameters()
        {
            inner->release();
        }

        /** Whether the controller's MIDI mapping hands this parameter a controller of some
            channel. The mapping is complete once the controller lists its parameters, so
            it is read again only when their number changes. */
        bool isMidiControllerParameter (Vst::ParamID id)
        {
            const auto count = controller->getParameterCount();

            if (count != idsReadAtCount)
            {
                midiControllerIds.clear();

                for (int16 channel = 0; channel < 16; ++channel)
                {
                    for (Vst::CtrlNumber number = 0; number < Vst::kCountCtrlNumber; ++number)
                    {
                        Vst::ParamID mapped {};

                        if (midiMapping->getMidiControllerAssignment (0, channel, number, mapped) == kResultTrue)
                            midiControllerIds.push_back (mapped);
                    }
                }

                std::sort (midiControllerIds.begin(), midiControllerIds.end());
                idsReadAtCount = count;
            }

            return std::binary_search (midiControllerIds.begin(), midiControllerIds.end(), id);
        }

        template <typename Interface>
        Interface* queried()
        {
            return zirod::vst3::interfaceOf<Interface> (*inner);
        }

        template <typename Interface>
        tresult handOut (Interface* self, void** obj)
        {
            addRef();
            *obj = self;
            return kResultOk;
        }

        FUnknown* inner;
        Vst::IEditController* controller = nullptr;
        Vst::IEditController2* controller2 = nullptr;
        Vst::IMidiMapping* midiMapping = nullptr;
        std::vector<Vst::ParamID> midiControllerIds;
        int32 idsReadAtCount = -1;
        std::atomic<int> refCount { 1 };
    };
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

Steinberg::FUnknown* zirod::withHiddenMidiControllerParameters (Steinberg::FUnknown* frameworkController)
{
    auto* wrapped = new ControllerWithHiddenMidiParameters (frameworkController);

    if (wrapped->isComplete())
        return static_cast<Steinberg::Vst::IEditController*> (wrapped);

    wrapped->release();
    return nullptr;
}
