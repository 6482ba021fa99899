// The built VST3, opened as a host opens it, given component states: the ones today's
// build saved load (bypass included), and damaged ones never crash it.

#include "plugin/Vst3Module.h"

#include "LargestStates.h"
#include "StateReader.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    std::vector<char> fixture (const char* name)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (juce::File (ZIROD_STATE_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
        return { static_cast<const char*> (block.getData()), static_cast<const char*> (block.getData()) + block.getSize() };
    }

    struct Plugin
    {
        Vst3Module module { ZIROD_VST3_BINARY };
        Steinberg::Vst::IComponent* component = module.isOpen() ? module.createComponent() : nullptr;

        ~Plugin()
        {
            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
        }
    };

    /** The instrument's own block at the start of a component state, as its reader sees it. */
    bool instrumentBlockReads (const std::vector<char>& state)
    {
        return zirod::readStateBlock (state.data(), state.size(), "ZERUZIZIR", zirod::parameterIds()).accepted();
    }

    constexpr size_t kSizeField = 15 + 8;   // the size's distance from the end
}

TEST (Vst3Door, AFreshComponentSavesWhatTheEarlierBuildSaved)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;
    EXPECT_EQ (Vst3Module::stateOf (*plugin.component), fixture ("vst3-default.state"));
}

TEST (Vst3Door, SavedProjectsLoadWithTheirBypass)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;

    for (auto* name : { "vst3-bypassed.state", "vst3-default.state", "vst3-bypassed.state" })
    {
        SCOPED_TRACE (name);
        const auto saved = fixture (name);
        EXPECT_EQ (Vst3Module::setState (*plugin.component, saved), Steinberg::kResultTrue);
        EXPECT_EQ (Vst3Module::stateOf (*plugin.component), saved);
    }

    // a block saved without the wrapper's own data (by a host that kept only the
    // instrument's block) loads too, and leaves the bypass as it was
    EXPECT_EQ (Vst3Module::setState (*plugin.component, fixture ("default.state")), Steinberg::kResultTrue);
    const auto bypassed = fixture ("vst3-bypassed.state");
    auto expected = fixture ("default.state");
    expected.insert (expected.end(), bypassed.begin() + (std::ptrdiff_t) fixture ("drawn-curve.state").size(), bypassed.end());
    EXPECT_EQ (Vst3Module::stateOf (*plugin.component), expected);
}

TEST (Vst3Door, EveryInterfaceLeadsBackToTheGuardedComponent)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;

    void* processor = nullptr;
    ASSERT_EQ (plugin.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, &processor), Steinberg::kResultOk);
    auto* audio = static_cast<Steinberg::Vst::IAudioProcessor*> (processor);

    void* again = nullptr;
    ASSERT_EQ (audio->queryInterface (Steinberg::Vst::IComponent::iid, &again), Steinberg::kResultOk);
    EXPECT_EQ (again, plugin.component);

    static_cast<Steinberg::FUnknown*> (again)->release();
    audio->release();
}

TEST (Vst3Door, ADamagedSizeOfTheWrappersDataChangesNothing)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;

    const auto saved = fixture ("vst3-bypassed.state");
    ASSERT_EQ (Vst3Module::setState (*plugin.component, saved), Steinberg::kResultTrue);

    // each of the size's eight bytes: the damage that crashed the framework's reader
    for (size_t i = 0; i < 8; ++i)
    {
        for (const int value : { 0x00, 0x01, 0x10, 0x7f, 0x80, 0xff })
        {
            auto damaged = saved;
            auto& byte = damaged[damaged.size() - kSizeField + i];

            if (byte == (char) value)
                continue;

            byte = (char) value;
            SCOPED_TRACE ("byte " + std::to_string (i) + " = " + std::to_string (value));

            const auto result = Vst3Module::setState (*plugin.component, damaged);
            const auto after = Vst3Module::stateOf (*plugin.component);

            // refused whole, or (one byte too many) the instrument's block taken without
            // the wrapper's data: either way everything is as it was
            EXPECT_TRUE (result == Steinberg::kResultFalse || result == Steinberg::kResultTrue);
            EXPECT_EQ (after, saved);
        }
    }
}

TEST (Vst3Door, RandomDamageNeverCrashesTheHost)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;

    const std::vector<char> states[] = { fixture ("vst3-default.state"), fixture ("vst3-bypassed.state") };
    std::mt19937 rng (0x0005d00d);

    for (int n = 0; n < 3000; ++n)
    {
        auto damaged = states[(size_t) n % 2];
        const int changes = 1 + (int) (rng() % 8);

        for (int c = 0; c < changes; ++c)
        {
            // mostly in the trailer, where the framework looked without checking
            const auto span = rng() % 4 == 0 ? damaged.size() : (size_t) 64;
            damaged[damaged.size() - 1 - rng() % span] = (char) (rng() % 256);
        }

        Vst3Module::setState (*plugin.component, damaged);
        const auto after = Vst3Module::stateOf (*plugin.component);
        ASSERT_TRUE (instrumentBlockReads (after)) << "state " << n;
        ASSERT_GT (after.size(), kSizeField);
    }
}

TEST (Vst3Door, TheLargestStateItTakesSavesToOneItTakesBack)
{
    Plugin plugin;
    ASSERT_NE (plugin.component, nullptr) << plugin.module.error;

    // an unknown value of quotes, which the framework's writer makes six times as long
    const auto taken = largest::largestTakenWithUnknownValue ("\"", 6).first;
    ASSERT_FALSE (taken.isEmpty());
    const std::vector<char> offered (static_cast<const char*> (taken.getData()),
                                     static_cast<const char*> (taken.getData()) + taken.getSize());
    EXPECT_EQ (Vst3Module::setState (*plugin.component, offered), Steinberg::kResultTrue);

    const auto saved = Vst3Module::stateOf (*plugin.component);
    EXPECT_GT (saved.size(), zirod::kMaxStateBytes - 64 * 1024);
    EXPECT_LE (saved.size(), zirod::kMaxStateBytes);
    EXPECT_TRUE (instrumentBlockReads (saved));

    // the saved state loads again, and saves the same
    Plugin other;
    ASSERT_NE (other.component, nullptr) << other.module.error;
    EXPECT_EQ (Vst3Module::setState (*other.component, saved), Steinberg::kResultTrue);
    EXPECT_EQ (Vst3Module::stateOf (*other.component), saved);
}
