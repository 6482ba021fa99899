// The LV2 plugin's entry point. The framework's descriptor does the work; this one wraps
// its state interface so that the state text a host hands back passes the state door
// (FrameworkBase64.h) before the framework's wrapper decodes it. The build renames the
// framework's own entry point (lv2_descriptor) for this target, so that the one below
// is the one hosts find.

#include "FrameworkBase64.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#ifndef lv2_descriptor
 #error "the build must rename the framework's lv2_descriptor to zirodFrameworkLv2Descriptor for the LV2 target"
#endif

#undef lv2_descriptor

// the framework's entry point, under the name the build gave it
extern "C" const LV2_Descriptor* zirodFrameworkLv2Descriptor (uint32_t index);

namespace
{
    const LV2_Descriptor* framework()
    {
        static const auto* descriptor = zirodFrameworkLv2Descriptor (0);
        return descriptor;
    }

    const LV2_State_Interface* frameworkState()
    {
        static const auto* state = static_cast<const LV2_State_Interface*> (
            framework() == nullptr || framework()->extension_data == nullptr
                ? nullptr
                : framework()->extension_data (LV2_STATE__interface));
        return state;
    }

    /** The key under which each instance keeps its state text, as its host's map
        numbers it; written when the instance is made, read when a state comes back. */
    struct StateKeys
    {
        std::mutex lock;
        std::map<LV2_Handle, LV2_URID> byInstance;

        static StateKeys& get()
        {
            static StateKeys keys;
            return keys;
        }
    };

    LV2_Handle instantiate (const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features)
    {
        auto* instance = framework()->instantiate (framework(), rate, bundle, features);

        if (instance == nullptr)
            return nullptr;

        for (auto* const* feature = features; feature != nullptr && *feature != nullptr; ++feature)
        {
            if (std::strcmp ((*feature)->URI, LV2_URID__map) == 0 && (*feature)->data != nullptr)
            {
                const auto* map = static_cast<const LV2_URID_Map*> ((*feature)->data);
                const auto key = std::string (JucePlugin_LV2URI) + ":StateString";
                auto& keys = StateKeys::get();
                const std::lock_guard<std::mutex> guard (keys.lock);
                keys.byInstance[instance] = map->map (map->handle, key.c_str());
            }
        }

        return instance;
    }

    void cleanup (LV2_Handle instance)
    {
        {
            auto& keys = StateKeys::get();
            const std::lock_guard<std::mutex> guard (keys.lock);
            keys.byInstance.erase (instance);
        }

        framework()->cleanup (instance);
    }

    /** The host's retrieve function, with the state text checked on its way through: text
        that must not reach the framework is reported as no state at all. */
    struct GuardedRetrieve
    {
        LV2_State_Retrieve_Function retrieve;
        LV2_State_Handle handle;
        LV2_URID stateKey;

        static const void* call (LV2_State_Handle self, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
        {
            const auto& guarded = *static_cast<const GuardedRetrieve*> (self);
            const auto* value = guarded.retrieve (guarded.handle, key, size, type, flags);

            if (value != nullptr && key == guarded.stateKey && ! zirod::isSafeFrameworkBase64 (value, *size))
                return nullptr;

            return value;
        }
    };

    LV2_State_Status restore (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                              uint32_t flags, const LV2_Feature* const* features)
    {
        GuardedRetrieve guarded { retrieve, handle, 0 };

        {
            auto& keys = StateKeys::get();
            const std::lock_guard<std::mutex> guard (keys.lock);
            const auto found = keys.byInstance.find (instance);

            // an instance made without a map never took a state
            if (found == keys.byInstance.end())
                return LV2_STATE_ERR_NO_FEATURE;

            guarded.stateKey = found->second;
        }

        return frameworkState()->restore (instance, GuardedRetrieve::call, &guarded, flags, features);
    }

    const void* extensionData (const char* uri)
    {
        if (uri != nullptr && std::strcmp (uri, LV2_STATE__interface) == 0 && frameworkState() != nullptr)
        {
            static const LV2_State_Interface guardedState { frameworkState()->save, restore };
            return &guardedState;
        }

        return framework()->extension_data != nullptr ? framework()->extension_data (uri) : nullptr;
    }
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0 || framework() == nullptr)
        return nullptr;

    static const LV2_Descriptor guarded = [] {
        auto descriptor = *framework();
        descriptor.instantiate = instantiate;
        descriptor.cleanup = cleanup;
        descriptor.extension_data = extensionData;
        return descriptor;
    }();

    return &guarded;
}
