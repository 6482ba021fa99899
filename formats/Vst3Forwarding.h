#pragma once

// What the VST3 entry point's wrappers around the framework's objects share: each counts
// its own references, offers the framework object's interfaces and passes their calls on,
// changing only what it is for. Include after the SDK's headers (juce_VST3Headers.h).

#include <atomic>
#include <cstring>

namespace zirod::vst3
{
    inline bool sameIid (const Steinberg::TUID a, const Steinberg::TUID b)
    {
        return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0;
    }

    /** Whether the interface asked for is one of Interfaces. */
    template <typename... Interfaces>
    bool isOneOf (const Steinberg::TUID wanted)
    {
        return (sameIid (wanted, Interfaces::iid) || ...);
    }

    /** The wrapped object's interface, without a reference of its own: the one the
        wrapper holds on the whole object keeps it alive. Null when it lacks it. */
    template <typename Interface>
    Interface* interfaceOf (Steinberg::FUnknown& inner)
    {
        void* obj = nullptr;

        if (inner.queryInterface (Interface::iid, &obj) != Steinberg::kResultOk || obj == nullptr)
            return nullptr;

        auto* found = static_cast<Interface*> (obj);
        found->release();
        return found;
    }

    /** Gives a host the wrapper as Interface, with a reference of the host's own. */
    template <typename Interface, typename Wrapper>
    Steinberg::tresult handOut (Wrapper& wrapper, void** obj)
    {
        auto* offered = static_cast<Interface*> (&wrapper);
        offered->addRef();
        *obj = offered;
        return Steinberg::kResultOk;
    }

    /** A wrapper's queryInterface: it offers itself as each of its interfaces (the first
        also as FUnknown and IPluginBase), and leaves any other to the framework's object
        it wraps, whose private interfaces the framework's other half asks for. */
    template <typename First, typename... Others, typename Wrapper>
    Steinberg::tresult offerOrPassOn (Wrapper& wrapper, Steinberg::FUnknown& inner, const Steinberg::TUID wanted, void** obj)
    {
        if (isOneOf<Steinberg::FUnknown, Steinberg::IPluginBase, First> (wanted))
            return handOut<First> (wrapper, obj);

        Steinberg::tresult result = Steinberg::kNoInterface;
        const bool offered = ((isOneOf<Others> (wanted) && (result = handOut<Others> (wrapper, obj)) == Steinberg::kResultOk) || ...);

        return offered ? result : inner.queryInterface (wanted, obj);
    }

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor")

    /** A wrapper with its reference counting: one reference when made, deleted at the
        last release. The wrapper itself implements every interface but addRef and
        release, which its interfaces share; make it with new Counted<Wrapper> (...). */
    template <typename Wrapper>
    class Counted final : public Wrapper
    {
    public:
        using Wrapper::Wrapper;

        Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++refCount; }

        Steinberg::uint32 PLUGIN_API release() override
        {
            const auto remaining = --refCount;

            if (remaining == 0)
                delete this;

            return (Steinberg::uint32) remaining;
        }

    private:
        ~Counted() = default;

        std::atomic<int> refCount { 1 };
    };

    /** The unit and program-list interface, every call passed on (the wrapper derives
        from this instead of Vst::IUnitInfo and sets units). */
    class ForwardedUnitInfo : public Steinberg::Vst::IUnitInfo
    {
    public:
        using int32 = Steinberg::int32;
        using tresult = Steinberg::tresult;

        int32 PLUGIN_API getUnitCount() override { return units->getUnitCount(); }
        tresult PLUGIN_API getUnitInfo (int32 index, Steinberg::Vst::UnitInfo& info) override { return units->getUnitInfo (index, info); }
        int32 PLUGIN_API getProgramListCount() override { return units->getProgramListCount(); }
        tresult PLUGIN_API getProgramListInfo (int32 index, Steinberg::Vst::ProgramListInfo& info) override
        {
            return units->getProgramListInfo (index, info);
        }
        tresult PLUGIN_API getProgramName (Steinberg::Vst::ProgramListID list, int32 index, Steinberg::Vst::String128 name) override
        {
            return units->getProgramName (list, index, name);
        }
        tresult PLUGIN_API getProgramInfo (Steinberg::Vst::ProgramListID list, int32 index, Steinberg::Vst::CString attribute,
                                           Steinberg::Vst::String128 value) override
        {
            return units->getProgramInfo (list, index, attribute, value);
        }
        tresult PLUGIN_API hasProgramPitchNames (Steinberg::Vst::ProgramListID list, int32 index) override
        {
            return units->hasProgramPitchNames (list, index);
        }
        tresult PLUGIN_API getProgramPitchName (Steinberg::Vst::ProgramListID list, int32 index, Steinberg::int16 pitch,
                                                Steinberg::Vst::String128 name) override
        {
            return units->getProgramPitchName (list, index, pitch, name);
        }
        Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override { return units->getSelectedUnit(); }
        tresult PLUGIN_API selectUnit (Steinberg::Vst::UnitID id) override { return units->selectUnit (id); }
        tresult PLUGIN_API getUnitByBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 bus, int32 channel,
                                         Steinberg::Vst::UnitID& id) override
        {
            return units->getUnitByBus (type, dir, bus, channel, id);
        }
        tresult PLUGIN_API setUnitProgramData (int32 listOrUnit, int32 index, Steinberg::IBStream* data) override
        {
            return units->setUnitProgramData (listOrUnit, index, data);
        }

    protected:
        Steinberg::Vst::IUnitInfo* units = nullptr;
    };

    /** The connection to the other half of the plugin, every call passed on. */
    class ForwardedConnectionPoint : public Steinberg::Vst::IConnectionPoint
    {
    public:
        Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override { return connection->connect (other); }
        Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override { return connection->disconnect (other); }
        Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override { return connection->notify (message); }

    protected:
        Steinberg::Vst::IConnectionPoint* connection = nullptr;
    };

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
