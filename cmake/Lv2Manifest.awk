# Leaves out of the bundle's manifest.ttl the presets that JUCE 7's LV2 helper writes
# for the processor's programs: the instrument has one program without a name, which
# hosts listed as a preset without a label. The factory presets take their place: their
# entries, appended after this, are left out too, so that running it twice changes nothing.
#
# A preset is the block from its subject line (<URI:presetN>, or <URI/presets/NAME> for
# ours) to the line that ends in " .", with the blank line after it.

/^<[^>]*:preset[0-9]+>$/ || /^<[^>]*\/presets\/[^>]*>$/    { skipping = 1 }

skipping {
    if (/ \.$/) { skipping = 0; afterBlock = 1 }
    next
}

afterBlock && /^$/          { afterBlock = 0; next }
                            { afterBlock = 0; print }
