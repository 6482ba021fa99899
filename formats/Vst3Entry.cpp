// The VST3 plugin's entry point. The framework's factory does the work; this one wraps it
// so that every audio component it makes takes its state through the state door
// (Vst3StateDoor.h) before the framework's wrapper reads a byte of it, and every edit
// controller hides the framework's emulated MIDI controller parameters from the host's
// lists (Vst3Controller.h). The build renames
// the framework's own entry point (GetPluginFactory) for this target, so that the one
// below is the one hosts find.

#include "Vst3Controller.h"
#include "Vst3StateDoor.h"

#include <juce_core/juce_core.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include "Vst3Forwarding.h"

#include <cstring>
#include <string>

#ifndef GetPluginFactory
 #error "the build must rename the framework's GetPluginFactory to zirodFrameworkPluginFactory for the VST3 target"
#endif

#undef GetPluginFactory

// the framework's entry point, under the name the build gave it
extern "C" Steinberg::IPluginFactory* PLUGIN_API zirodFrameworkPluginFactory();

// the SDK's interfaces have no virtual destructors: these objects delete themselves
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

namespace
{
    using namespace Steinberg;

    using zirod::vst3::Counted;
    using zirod::vst3::handOut;
    using zirod::vst3::interfaceOf;
    using zirod::vst3::isOneOf;
    using zirod::vst3::offerOrPassOn;

    /** Reads a host's stream from its start, all of it or a little more than the door
        takes (which it then refuses). Some hosts report a status other than success
        with every read that brought bytes, so only a read that brings none ends it. */
    juce::MemoryBlock wholeStream (IBStream& stream)
    {
        juce::MemoryBlock bytes;
        stream.seek (0, IBStream::kIBSeekSet, nullptr);

        char chunk[4096];

        while (bytes.getSize() <= zirod::kMaxStateBytes)
        {
            int32 numRead = 0;
            stream.read (chunk, (int32) sizeof (chunk), &numRead);

            if (numRead <= 0)
                break;

            bytes.append (chunk, (size_t) juce::jmin (numRead, (int32) sizeof (chunk)));
        }

        return bytes;
    }

    /** The framework's audio component behind the state door: every interface the
        framework's component offers is offered here too, each call passed on, so that
        a host reaches the component through this object whichever interface it asks
        for; interfaces it does not know are the framework's own. */
    class GuardedComponent : public Vst::IComponent,
                             public Vst::IAudioProcessor,
                             public zirod::vst3::ForwardedUnitInfo,
                             public zirod::vst3::ForwardedConnectionPoint,
                             public Vst::IProcessContextRequirements
    {
    public:
        /** Takes over one reference to the framework's component. */
        explicit GuardedComponent (FUnknown* frameworkComponent) : inner (owned (frameworkComponent))
        {
            component = queried<Vst::IComponent>();
            processor = queried<Vst::IAudioProcessor>();
            units = queried<Vst::IUnitInfo>();
            connection = queried<Vst::IConnectionPoint>();
            contextRequirements = queried<Vst::IProcessContextRequirements>();
        }

        bool isComplete() const
        {
            return component != nullptr && processor != nullptr && units != nullptr
                && connection != nullptr && contextRequirements != nullptr;
        }

        //==============================================================================
        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            // the framework's private ones go to its component: its own edit controller asks for them
            return offerOrPassOn<Vst::IComponent, Vst::IAudioProcessor, Vst::IUnitInfo, Vst::IConnectionPoint,
                                 Vst::IProcessContextRequirements> (*this, *inner, wanted, obj);
        }

        //==============================================================================
        // the one call that is not simply passed on
        tresult PLUGIN_API setState (IBStream* state) override
        {
            if (state == nullptr)
                return kInvalidArgument;

            const auto offered = wholeStream (*state);
            juce::MemoryBlock forFramework;

            if (offered.isEmpty() || ! zirod::vst3StateForFramework (offered.getData(), offered.getSize(), forFramework))
                return kResultFalse;

            auto* stream = new MemoryStream (forFramework.getData(), (TSize) forFramework.getSize());
            const auto result = component->setState (stream);
            stream->release();
            return result;
        }

        tresult PLUGIN_API initialize (FUnknown* context) override { return component->initialize (context); }
        tresult PLUGIN_API terminate() override { return component->terminate(); }
        tresult PLUGIN_API getControllerClassId (TUID classId) override { return component->getControllerClassId (classId); }
        tresult PLUGIN_API setIoMode (Vst::IoMode mode) override { return component->setIoMode (mode); }
        int32 PLUGIN_API getBusCount (Vst::MediaType type, Vst::BusDirection dir) override { return component->getBusCount (type, dir); }
        tresult PLUGIN_API getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus) override
        {
            return component->getBusInfo (type, dir, index, bus);
        }
        tresult PLUGIN_API getRoutingInfo (Vst::RoutingInfo& in, Vst::RoutingInfo& out) override { return component->getRoutingInfo (in, out); }
        tresult PLUGIN_API activateBus (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state) override
        {
            return component->activateBus (type, dir, index, state);
        }
        tresult PLUGIN_API setActive (TBool state) override { return component->setActive (state); }
        tresult PLUGIN_API getState (IBStream* state) override { return component->getState (state); }

        //==============================================================================
        tresult PLUGIN_API setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                               Vst::SpeakerArrangement* outputs, int32 numOuts) override
        {
            return processor->setBusArrangements (inputs, numIns, outputs, numOuts);
        }
        tresult PLUGIN_API getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arr) override
        {
            return processor->getBusArrangement (dir, index, arr);
        }
        tresult PLUGIN_API canProcessSampleSize (int32 size) override { return processor->canProcessSampleSize (size); }
        uint32 PLUGIN_API getLatencySamples() override { return processor->getLatencySamples(); }
        tresult PLUGIN_API setupProcessing (Vst::ProcessSetup& setup) override { return processor->setupProcessing (setup); }
        tresult PLUGIN_API setProcessing (TBool state) override { return processor->setProcessing (state); }
        tresult PLUGIN_API process (Vst::ProcessData& data) override { return processor->process (data); }
        uint32 PLUGIN_API getTailSamples() override { return processor->getTailSamples(); }

        //==============================================================================
        uint32 PLUGIN_API getProcessContextRequirements() override { return contextRequirements->getProcessContextRequirements(); }

    protected:
        ~GuardedComponent() = default;   // at the last release (Counted)

    private:
        template <typename Interface>
        Interface* queried()
        {
            return interfaceOf<Interface> (*inner);
        }

        IPtr<FUnknown> inner;
        Vst::IComponent* component = nullptr;
        Vst::IAudioProcessor* processor = nullptr;
        Vst::IProcessContextRequirements* contextRequirements = nullptr;
    };

    class GuardedFactory;
    GuardedFactory* guardedFactory = nullptr;   // while a host holds it

    /** The framework's factory, making every audio component a guarded one. */
    class GuardedFactory : public IPluginFactory3
    {
    public:
        explicit GuardedFactory (IPluginFactory* frameworkFactory)
            : inner (owned (frameworkFactory)),
              inner3 (interfaceOf<IPluginFactory3> (*inner))
        {
        }

        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            if (isOneOf<FUnknown, IPluginFactory, IPluginFactory2, IPluginFactory3> (wanted))
                return handOut<IPluginFactory3> (*this, obj);

            *obj = nullptr;
            return kNoInterface;
        }

        tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override { return inner3->getFactoryInfo (info); }
        int32 PLUGIN_API countClasses() override { return inner3->countClasses(); }
        tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override { return inner3->getClassInfo (index, info); }
        tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override { return inner3->getClassInfo2 (index, info); }
        tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override { return inner3->getClassInfoUnicode (index, info); }
        tresult PLUGIN_API setHostContext (FUnknown* context) override { return inner3->setHostContext (context); }

        tresult PLUGIN_API createInstance (FIDString cid, FIDString wanted, void** obj) override
        {
            if (obj == nullptr)
                return kInvalidArgument;

            *obj = nullptr;

            const auto category = categoryOf (cid);
            const auto isComponent = category == kVstAudioEffectClass;

            if (! isComponent && category != kVstComponentControllerClass)
                return inner3->createInstance (cid, wanted, obj);

            void* created = nullptr;

            if (inner3->createInstance (cid, FUnknown::iid, &created) != kResultOk || created == nullptr)
                return kNoInterface;

            if (! isComponent)
            {
                auto* controller = zirod::withHiddenMidiControllerParameters (static_cast<FUnknown*> (created));

                if (controller == nullptr)
                    return kNoInterface;

                const auto result = controller->queryInterface (wanted, obj);
                controller->release();
                return result;
            }

            auto* guarded = new Counted<GuardedComponent> (static_cast<FUnknown*> (created));

            // without every interface to pass calls on to, no component at all
            const auto result = guarded->isComplete() ? guarded->queryInterface (wanted, obj) : kNoInterface;
            guarded->release();
            return result;
        }

    protected:
        ~GuardedFactory()   // at the last release (Counted)
        {
            if (guardedFactory == this)
                guardedFactory = nullptr;
        }

    private:
        /** The category of the class the framework's factory makes under this ID
            (empty for one it does not make). */
        std::string categoryOf (FIDString cid)
        {
            PClassInfo info;

            for (int32 i = 0; cid != nullptr && i < inner3->countClasses(); ++i)
                if (inner3->getClassInfo (i, &info) == kResultOk
                    && std::memcmp (info.cid, cid, sizeof (TUID)) == 0)
                    return info.category;

            return {};
        }

        IPtr<IPluginFactory> inner;
        IPluginFactory3* inner3 = nullptr;
    };
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

//==============================================================================
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    if (guardedFactory == nullptr)
    {
        auto* framework = zirodFrameworkPluginFactory();

        if (framework == nullptr)
            return nullptr;

        guardedFactory = new zirod::vst3::Counted<GuardedFactory> (framework);
    }
    else
    {
        guardedFactory->addRef();
    }

    return guardedFactory;
}
