#pragma once

// The built VST3 opened as a host opens it: the shared object's factory, one audio
// component created through it, and its state handed out and back as raw bytes.
// Include it in one source file only: it compiles the SDK's COM support with it.

#include <juce_core/juce_core.h>
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>

#include <string>
#include <vector>

class Vst3Module
{
public:
    explicit Vst3Module (const std::string& sharedObject)
    {
        handle = dlopen (sharedObject.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            error = dlerror();
            return;
        }

        using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*) ();
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));

        if (getFactory == nullptr || (factory = getFactory()) == nullptr)
            error = "no plugin factory";
    }

    ~Vst3Module()
    {
        if (factory != nullptr)
            factory->release();

        // the framework inside keeps threads and singletons until the process ends
    }

    bool isOpen() const { return factory != nullptr; }
    std::string error;

    /** The audio component, created and initialised; null (and error set) when that fails. */
    Steinberg::Vst::IComponent* createComponent()
    {
        Steinberg::PClassInfo info;

        for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
        {
            if (factory->getClassInfo (i, &info) != Steinberg::kResultOk
                || std::string (info.category) != kVstAudioEffectClass)
                continue;

            void* object = nullptr;

            if (factory->createInstance (info.cid, Steinberg::Vst::IComponent::iid, &object) != Steinberg::kResultOk
                || object == nullptr)
                break;

            auto* component = static_cast<Steinberg::Vst::IComponent*> (object);
            component->initialize (nullptr);
            return component;
        }

        error = "no audio component";
        return nullptr;
    }

    /** The component's edit controller, created through the factory as a host does,
        initialised and connected to the component both ways; null (and error set) when
        that fails. Disconnect it with disconnect() before releasing either. */
    Steinberg::Vst::IEditController* createController (Steinberg::Vst::IComponent& component)
    {
        Steinberg::TUID cid {};
        void* object = nullptr;

        if (component.getControllerClassId (cid) != Steinberg::kResultOk
            || factory->createInstance (cid, Steinberg::Vst::IEditController::iid, &object) != Steinberg::kResultOk
            || object == nullptr)
        {
            error = "no edit controller";
            return nullptr;
        }

        auto* controller = static_cast<Steinberg::Vst::IEditController*> (object);
        controller->initialize (nullptr);
        connect (component, *controller, true);
        return controller;
    }

    static void disconnect (Steinberg::Vst::IComponent& component, Steinberg::Vst::IEditController& controller)
    {
        connect (component, controller, false);
    }

    static std::vector<char> stateOf (Steinberg::Vst::IComponent& component)
    {
        auto* stream = new Steinberg::MemoryStream();
        std::vector<char> bytes;

        if (component.getState (stream) == Steinberg::kResultOk)
            bytes.assign (stream->getData(), stream->getData() + stream->getSize());

        stream->release();
        return bytes;
    }

    static Steinberg::tresult setState (Steinberg::Vst::IComponent& component, const std::vector<char>& bytes)
    {
        auto* stream = new Steinberg::MemoryStream();
        Steinberg::int32 written = 0;

        if (! bytes.empty())
            stream->write (const_cast<char*> (bytes.data()), (Steinberg::int32) bytes.size(), &written);

        stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        const auto result = component.setState (stream);
        stream->release();
        return result;
    }

private:
    static void connect (Steinberg::Vst::IComponent& component, Steinberg::Vst::IEditController& controller, bool join)
    {
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> componentPoint (&component);
        Steinberg::FUnknownPtr<Steinberg::Vst::IConnectionPoint> controllerPoint (&controller);

        if (componentPoint == nullptr || controllerPoint == nullptr)
            return;

        if (join)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
        else
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
    }

    void* handle = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};
