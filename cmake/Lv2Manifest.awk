# Leaves out of the bundle's manifest.ttl the presets that JUCE 7's LV2 helper writes
# for the processor's programs: the instrument has one program without a name, which
# hosts listed as a preset without a label. The factory presets take their place.
#
# A program preset is the block from its subject line <URI:presetN> to the line that
# ends in " .", with the blank line after it.

/^<[^>]*:preset[0-9]+>$/    { skipping = 1 }

skipping {
    if (/ \.$/) { skipping = 0; afterBlock = 1 }
    next
}

afterBlock && /^$/          { afterBlock = 0; next }
                            { afterBlock = 0; print }
