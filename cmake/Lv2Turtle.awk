# Mends the plugin description (dsp.ttl) that JUCE 7's LV2 helper writes, in place of
# the helper's own output; run after it on every build of the LV2 bundle.
#
#  - A choice parameter takes its plain value, the choice's index (lv2:minimum 0,
#    lv2:maximum count - 1, as written), but its scale points are written at normalised
#    values (0, 0.1667, ...): a host's list would send "Braun" as 0.333 and get "Weiß".
#    Each scale point gets its index instead; they are written in choice order.
#  - Without a company e-mail the maintainer's foaf:mbox is the empty IRI <>, which
#    resolves to the description file itself: hosts showed that path as the e-mail.
#  - The parameters come without units, so hosts showed bare numbers ("Ausklang = 0.4").
#    Those whose plain value has a unit get it (the release is held in seconds), and the
#    cutoff is marked logarithmic, as its knob runs. The knobs from 0 to 1 that the
#    editor shows in percent get none: a host renders the plain value with the unit's
#    symbol, and 0.3 is not 0.3 %.

BEGIN {
    unit["cutoff"] = "units:hz"
    unit["release"] = "units:s"
    unit["gain"] = "units:db"
    unit["tempo"] = "units:bpm"
    logarithmic["cutoff"] = 1
}

/^plug:/                                { enumeration = 0; choice = 0; parameter = substr ($0, 6) }
/^\tlv2:portProperty lv2:enumeration/   { enumeration = 1 }

enumeration && /^\t\trdf:value [^ ]+ ;$/ {
    print "\t\trdf:value " choice++ " ;"
    next
}

/^\t\tfoaf:mbox <> ;$/                  { next }

# the last line of a number parameter's description
(parameter in unit) && /^\tlv2:maximum [^ ]+ \.$/ {
    sub (/ \.$/, " ;")
    print
    if (parameter in logarithmic) {
        print "\tunits:unit " unit[parameter] " ;"
        print "\tlv2:portProperty pprop:logarithmic ."
    } else {
        print "\tunits:unit " unit[parameter] " ."
    }
    next
}

{ print }
