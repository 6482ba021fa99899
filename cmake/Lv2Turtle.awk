# Mends the plugin description (dsp.ttl) that JUCE 7's LV2 helper writes, in place of
# the helper's own output; run after it on every build of the LV2 bundle.
#
#  - A choice parameter takes its plain value, the choice's index (lv2:minimum 0,
#    lv2:maximum count - 1, as written), but its scale points are written at normalised
#    values (0, 0.1667, ...): a host's list would send "Braun" as 0.333 and get "Weiß".
#    Each scale point gets its index instead; they are written in choice order.
#  - Without a company e-mail the maintainer's foaf:mbox is the empty IRI <>, which
#    resolves to the description file itself: hosts showed that path as the e-mail.

/^plug:/                                { enumeration = 0; choice = 0 }
/^\tlv2:portProperty lv2:enumeration/   { enumeration = 1 }

enumeration && /^\t\trdf:value [^ ]+ ;$/ {
    print "\t\trdf:value " choice++ " ;"
    next
}

/^\t\tfoaf:mbox <> ;$/                  { next }

{ print }
