// The built LV2 plugin, opened as a host opens it, given state texts: the one it saved
// comes back, and damaged ones never crash it.

#include "FrameworkBase64.h"
#include "LargestStates.h"

#include <juce_core/juce_core.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <random>
#include <string>

namespace
{
    /** Just enough of a host: a URID map, the block length options, and one instance. */
    class Lv2Host
    {
    public:
        // A library that won't open or has no descriptor ends the constructor early, with instance
        // and state still null, which isReady() then reports.
        Lv2Host()
        {
            const auto binary = juce::File (ZIROD_LV2_BUNDLE).getChildFile ("libYon's Zirod.so");
            library = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

            if (library == nullptr)
                return;

            using Entry = const LV2_Descriptor* (*) (uint32_t);
            auto entry = reinterpret_cast<Entry> (dlsym (library, "lv2_descriptor"));
            descriptor = entry != nullptr ? entry (0) : nullptr;

            if (descriptor == nullptr)
                return;

            // The option below carries this member's address, not a copy, so the value is set
            // before instantiate() can read it.
            blockLength = 512;
            // Key and type come from the same urid() that the plugin reaches through map, so both
            // sides agree on the numbers.
            options[0] = { LV2_OPTIONS_INSTANCE, 0, urid (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), urid (LV2_ATOM__Int), &blockLength };
            // The list has no count: an entry with key 0 and a null value ends it.
            options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };

            const LV2_Feature mapFeature { LV2_URID__map, &map };
            const LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
            const LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
            const LV2_Feature* features[] = { &mapFeature, &bounded, &optionsFeature, nullptr };

            instance = descriptor->instantiate (descriptor, 48000.0, juce::String (ZIROD_LV2_BUNDLE).toRawUTF8(), features);
            state = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
        }

        ~Lv2Host()
        {
            if (instance != nullptr)
                descriptor->cleanup (instance);
        }

        bool isReady() const { return instance != nullptr && state != nullptr; }

        /** The state text the plugin stores. */
        std::string saved()
        {
            // Cleared first, so a save that stores nothing returns an empty string and not the
            // previous text.
            stored.clear();
            // The plugin calls store() back during this call, with this as its handle. store()
            // ignores the key, so a later value would replace an earlier one.
            state->save (instance, store, this, LV2_STATE_IS_POD, nullptr);
            return stored;
        }

        /** Hands the plugin a state text, with its closing zero, as hosts keep it. */
        LV2_State_Status restore (const std::string& text)
        {
            // Kept in a member because retrieve() hands out a pointer into it, which must stay
            // valid while the plugin restores.
            offered = text;
            return state->restore (instance, retrieve, this, 0, nullptr);
        }

    private:
        std::map<std::string, LV2_URID> urids;
        // A lambda without captures converts to the C function pointer; the host travels as the
        // handle instead.
        LV2_URID_Map map { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<Lv2Host*> (self)->urid (uri); } };
        LV2_Options_Option options[2] {};
        int32_t blockLength = 0;
        void* library = nullptr;
        const LV2_Descriptor* descriptor = nullptr;
        LV2_Handle instance = nullptr;
        const LV2_State_Interface* state = nullptr;
        std::string stored, offered;

        LV2_URID urid (const char* uri)
        {
            // Ids start at 1 because LV2 reserves 0. The first URI gets 1, the second 2, and
            // asking for the first again finds its entry and returns 1.
            return urids.emplace (uri, (LV2_URID) urids.size() + 1).first->second;
        }

        static LV2_State_Status store (LV2_State_Handle self, uint32_t, const void* value, size_t size, uint32_t, uint32_t)
        {
            auto& host = *static_cast<Lv2Host*> (self);
            // The size counts the closing zero: "abc" arrives as 4 bytes and 3 are kept. The check
            // stops a size of 0 from wrapping round.
            host.stored.assign (static_cast<const char*> (value), size > 0 ? size - 1 : 0);
            return LV2_STATE_SUCCESS;
        }

        static const void* retrieve (LV2_State_Handle self, uint32_t, size_t* size, uint32_t* type, uint32_t* flags)
        {
            auto& host = *static_cast<Lv2Host*> (self);

            // the text under every key, the program's too (which then finds no whole number)
            *size = host.offered.size() + 1;
            *type = host.urid (LV2_ATOM__String);
            *flags = LV2_STATE_IS_POD;
            return host.offered.c_str();
        }
    };

    // The framework's Base64 puts the byte count and a dot before the characters. EXPECT is used
    // since ASSERT can't leave a function that returns a value.
    std::string fixtureAsText (const char* name)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (juce::File (ZIROD_STATE_FIXTURES).getChildFile (name).loadFileAsData (block));
        return block.toBase64Encoding().toStdString();
    }
}

TEST (Lv2Door, ASavedStateComesBack)
{
    Lv2Host host;
    ASSERT_TRUE (host.isReady());

    const auto text = fixtureAsText ("drawn-curve.state");
    EXPECT_EQ (host.restore (text), LV2_STATE_SUCCESS);
    EXPECT_EQ (host.saved(), text);
}

TEST (Lv2Door, ACountTheFrameworkCannotMakeRoomForChangesNothing)
{
    Lv2Host host;
    ASSERT_TRUE (host.isReady());
    ASSERT_EQ (host.restore (fixtureAsText ("drawn-curve.state")), LV2_STATE_SUCCESS);
    const auto before = host.saved();

    // Counts that are negative, 4294967295 (which is -1 in a signed 32-bit integer) and one too
    // large for 32 bits.
    for (const std::string damaged : { "-5.abc", "-1020.VMjLgL", "4294967295.x", "99999999999." })
    {
        SCOPED_TRACE (damaged);
        EXPECT_NE (host.restore (damaged), LV2_STATE_SUCCESS);
        EXPECT_EQ (host.saved(), before);
    }
}

TEST (Lv2Door, RandomDamageNeverCrashesTheHost)
{
    Lv2Host host;
    ASSERT_TRUE (host.isReady());

    const auto text = fixtureAsText ("drawn-curve.state");
    // A fixed seed with plain remainders gives the same damage on each run, so a reported number
    // can be replayed.
    std::mt19937 rng (0x1f2d00d);
    const char alphabet[] = "0123456789.-+ /=ABCxyz\x01\xff";

    for (int n = 0; n < 2000; ++n)
    {
        auto damaged = text;
        const int changes = 1 + (int) (rng() % 8);

        for (int c = 0; c < changes; ++c)
        {
            // mostly in the count before the dot, where the framework trusts what it reads
            const auto at = rng() % 3 == 0 ? rng() % damaged.size() : rng() % 6;
            // The -1 leaves out the array's closing zero, which would cut the text short.
            damaged[at] = alphabet[rng() % (sizeof (alphabet) - 1)];
        }

        // The result is ignored, as some damage may still load; what counts is that the plugin can
        // save afterwards.
        host.restore (damaged);
        ASSERT_FALSE (host.saved().empty()) << "state " << n;
    }
}

TEST (Lv2Door, TheLargestStateItTakesSavesToOneItTakesBack)
{
    Lv2Host host;
    ASSERT_TRUE (host.isReady());

    // an unknown value of quotes, which the framework's writer makes six times as long
    const auto taken = largest::largestTakenWithUnknownValue ("\"", 6).first;
    ASSERT_FALSE (taken.isEmpty());
    EXPECT_EQ (host.restore (taken.toBase64Encoding().toStdString()), LV2_STATE_SUCCESS);

    const auto saved = host.saved();
    EXPECT_TRUE (zirod::isSafeFrameworkBase64 (saved.data(), saved.size()));
    // Base64 spends four characters on three bytes, so a block above three quarters of the limit
    // already gives a text beyond it.
    EXPECT_GT (saved.size(), zirod::kMaxStateBytes);   // the Base64 of nearly 16 MB

    // the saved state loads again, and saves the same
    Lv2Host other;
    // A second instance hasn't been given the first one's state, so a match must come from the
    // saved text.
    ASSERT_TRUE (other.isReady());
    EXPECT_EQ (other.restore (saved), LV2_STATE_SUCCESS);
    EXPECT_EQ (other.saved(), saved);
}
