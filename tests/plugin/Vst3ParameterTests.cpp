// The built VST3's parameters as a host lists them: the instrument's own and Bypass. The
// framework's emulated MIDI controller parameters are there but hidden, and the pitch
// wheel still reaches the instrument through one of them.

#include "plugin/Vst3Module.h"

#include "Parameters.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using namespace Steinberg;

    // Members initialise in declaration order, and each step needs the one before: module, then
    // component, then controller. A failure leaves the later pointers null, so a test has to check
    // controller before it calls parameters(). The module is destroyed only after the destructor
    // body has released both objects.
    struct ConnectedPlugin
    {
        Vst3Module module { ZIROD_VST3_BINARY };
        Vst::IComponent* component = module.isOpen() ? module.createComponent() : nullptr;
        Vst::IEditController* controller = component != nullptr ? module.createController (*component) : nullptr;

        // The two objects are disconnected while both still exist, and each is terminated before
        // its reference is given up. A controller is only created from a component, so a non-null
        // controller means component can be dereferenced here.
        ~ConnectedPlugin()
        {
            if (controller != nullptr)
            {
                Vst3Module::disconnect (*component, *controller);
                controller->terminate();
                controller->release();
            }

            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
        }

        std::vector<Vst::ParameterInfo> parameters() const
        {
            std::vector<Vst::ParameterInfo> infos;

            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                // EXPECT, since gtest's ASSERT macros only compile in functions returning void.
                // After a failure the zeroed info is still added.
                EXPECT_EQ (controller->getParameterInfo (i, info), kResultOk) << i;
                infos.push_back (info);
            }

            return infos;
        }
    };

    bool isHidden (const Vst::ParameterInfo& info) { return (info.flags & Vst::ParameterInfo::kIsHidden) != 0; }
}

TEST (Vst3Parameters, AHostListsTheInstrumentsParametersAndBypass)
{
    ConnectedPlugin plugin;
    ASSERT_NE (plugin.controller, nullptr) << plugin.module.error;

    int listed = 0, bypasses = 0, hidden = 0;

    for (const auto& info : plugin.parameters())
    {
        if (isHidden (info))
        {
            ++hidden;
            EXPECT_EQ (info.flags & Vst::ParameterInfo::kCanAutomate, 0) << info.id;
            continue;
        }

        ++listed;
        EXPECT_NE (info.flags & Vst::ParameterInfo::kCanAutomate, 0) << info.id;

        if ((info.flags & Vst::ParameterInfo::kIsBypass) != 0)
            ++bypasses;
    }

    // The one on top of kNumParams is Bypass, which the next check counts on its own.
    EXPECT_EQ (listed, zirod::kNumParams + 1);   // 23
    EXPECT_EQ (bypasses, 1);
    EXPECT_EQ (hidden, 16 * Vst::kCountCtrlNumber);   // every controller of every channel
}

TEST (Vst3Parameters, ThePitchWheelOfEveryChannelMapsToAHiddenParameter)
{
    ConnectedPlugin plugin;
    ASSERT_NE (plugin.controller, nullptr) << plugin.module.error;

    // Queries the controller for the interface and is null if it has none. Declared after plugin,
    // it drops its reference before the controller is terminated.
    FUnknownPtr<Vst::IMidiMapping> mapping (plugin.controller);
    ASSERT_NE (mapping, nullptr);

    std::map<Vst::ParamID, Vst::ParameterInfo> byId;

    for (const auto& info : plugin.parameters())
        byId[info.id] = info;

    for (int16 channel = 0; channel < 16; ++channel)
    {
        Vst::ParamID id {};
        ASSERT_EQ (mapping->getMidiControllerAssignment (0, channel, Vst::kPitchBend, id), kResultTrue) << channel;
        // This has to stop the test before the next line: operator[] would insert an empty entry
        // for an unknown id.
        ASSERT_EQ (byId.count (id), 1u) << channel;
        EXPECT_TRUE (isHidden (byId[id])) << channel;
    }
}
