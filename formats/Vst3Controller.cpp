/*
 * Stands between a host and the framework's edit controller, passing calls on while marking as
 * hidden each parameter that the controller's own MIDI mapping names. The constructor takes one
 * reference and looks up five interfaces; the factory function at the end hands the wrapper out
 * only if all were found, because the forwarding methods use those pointers unchecked. The hidden
 * IDs are gathered when a host first reads a parameter's info successfully, then kept as a sorted
 * list for later lookups. Counted supplies the reference counting that ends the wrapper's life.
 */
#include "Vst3Controller.h"

#include <juce_core/juce_core.h>

// Has to precede the header below, which tests it: with it set, only the SDK's declarations come
// in, not its source files.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include "Vst3Forwarding.h"

#include <algorithm>
#include <cstring>
#include <vector>

// the SDK's interfaces have no virtual destructors: these objects delete themselves
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

namespace
{
    using namespace Steinberg;

    using zirod::vst3::interfaceOf;
    using zirod::vst3::offerOrPassOn;

    /** Every interface of the framework's controller that a host asks for is offered
        here, each call passed on; only the parameters' flags differ. Interfaces it does
        not know are the framework's own. */
    class ControllerWithHiddenMidiParameters : public Vst::IEditController,
                                               public Vst::IEditController2,
                                               public Vst::IMidiMapping,
                                               public zirod::vst3::ForwardedUnitInfo,
                                               public zirod::vst3::ForwardedConnectionPoint
    {
    public:
        /** Takes over one reference to the framework's controller. */
        explicit ControllerWithHiddenMidiParameters (FUnknown* frameworkController) : inner (owned (frameworkController))
        {
            // None of these five pointers holds a reference: interfaceOf gives back the one its
            // query obtained, and inner keeps the object alive. An interface the controller lacks
            // leaves null. units and connection belong to the forwarding base classes.
            controller = queried<Vst::IEditController>();
            controller2 = queried<Vst::IEditController2>();
            midiMapping = queried<Vst::IMidiMapping>();
            units = queried<Vst::IUnitInfo>();
            connection = queried<Vst::IConnectionPoint>();
        }

        // To be asked once after construction, before a host can reach the object.
        bool isComplete() const
        {
            return controller != nullptr && controller2 != nullptr && midiMapping != nullptr
                && units != nullptr && connection != nullptr;
        }

        //==============================================================================
        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            // The first interface named also answers for FUnknown and IPluginBase, so keep
            // IEditController in front. For an interface outside this list, the host gets a
            // pointer to the framework's object itself, not to this wrapper.
            return offerOrPassOn<Vst::IEditController, Vst::IEditController2, Vst::IMidiMapping, Vst::IUnitInfo,
                                 Vst::IConnectionPoint> (*this, *inner, wanted, obj);
        }

        //==============================================================================
        // the one call that is not simply passed on
        tresult PLUGIN_API getParameterInfo (int32 index, Vst::ParameterInfo& info) override
        {
            const auto result = controller->getParameterInfo (index, info);

            // Adding the bit keeps the framework's other flags. A hidden parameter keeps its index
            // and ID and still counts in getParameterCount, so a host's indexing stays valid.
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

        // Passed on unfiltered, so a host still learns the IDs of hidden parameters and can drive
        // them.
        tresult PLUGIN_API getMidiControllerAssignment (int32 bus, int16 channel, Vst::CtrlNumber number, Vst::ParamID& id) override
        {
            return midiMapping->getMidiControllerAssignment (bus, channel, number, id);
        }

    protected:
        // Protected because the interfaces have no virtual destructors: deletion has to go through
        // Counted, which knows the full type.
        ~ControllerWithHiddenMidiParameters() = default;   // at the last release (Counted)

    private:
        /** Whether the controller's MIDI mapping hands this parameter a controller of some
            channel. The mapping is complete once the controller lists its parameters, so
            it is read again only when their number changes. */
        bool isMidiControllerParameter (Vst::ParamID id)
        {
            const auto count = controller->getParameterCount();

            if (count != idsReadAtCount)
            {
                midiControllerIds.clear();

                // Asks 16 channels times 130 controllers, 2080 queries on bus 0. Without the
                // stored list, a host reading 2100 parameters would cause 2100 x 2080 = 4,368,000
                // of them.
                for (int16 channel = 0; channel < 16; ++channel)
                {
                    for (Vst::CtrlNumber number = 0; number < Vst::kCountCtrlNumber; ++number)
                    {
                        Vst::ParamID mapped {};

                        // A pair without a mapping must be skipped: mapped would still be 0, and
                        // the parameter with ID 0 would be hidden by mistake.
                        if (midiMapping->getMidiControllerAssignment (0, channel, number, mapped) == kResultTrue)
                            midiControllerIds.push_back (mapped);
                    }
                }

                // binary_search below needs ascending order; an ID mapped twice does no harm.
                std::sort (midiControllerIds.begin(), midiControllerIds.end());
                idsReadAtCount = count;
            }

            return std::binary_search (midiControllerIds.begin(), midiControllerIds.end(), id);
        }

        template <typename Interface>
        Interface* queried()
        {
            return interfaceOf<Interface> (*inner);
        }

        // The only owning reference to the framework's controller; its release in the destructor
        // ends the validity of the raw pointers.
        IPtr<FUnknown> inner;
        Vst::IEditController* controller = nullptr;
        Vst::IEditController2* controller2 = nullptr;
        Vst::IMidiMapping* midiMapping = nullptr;
        std::vector<Vst::ParamID> midiControllerIds;
        // No real count is -1, so the first lookup always reads the mapping.
        int32 idsReadAtCount = -1;
    };
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

Steinberg::FUnknown* zirod::withHiddenMidiControllerParameters (Steinberg::FUnknown* frameworkController)
{
    // Starts with one reference, which passes to the caller. The reference to frameworkController
    // is used up on either outcome, so the caller must not release it again.
    auto* wrapped = new zirod::vst3::Counted<ControllerWithHiddenMidiParameters> (frameworkController);

    // The wrapper inherits FUnknown along several paths, so the cast has to pick one;
    // IEditController gives the same address queryInterface returns for FUnknown.
    if (wrapped->isComplete())
        return static_cast<Steinberg::Vst::IEditController*> (wrapped);

    // Drops the count from 1 to 0, which deletes the wrapper and with it the reference it held on
    // the framework's controller.
    wrapped->release();
    return nullptr;
}
