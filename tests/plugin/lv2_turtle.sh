#!/usr/bin/env bash
# Validates the LV2 bundle's Turtle files against the LV2 schemas that Debian's lv2-dev
# installs, with sord_validate, then checks what the schemas cannot: that the choice
# parameters offer their choices at the values the plugin takes, and that the maker's
# data points nowhere odd. Usage: lv2_turtle.sh BUNDLE_DIR
set -euo pipefail

bundle="$(cd "$1" && pwd)"
schemas_dir="${LV2_SCHEMAS_DIR:-/usr/lib/lv2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mapfile -t schemas < <(find "$schemas_dir" -name '*.ttl' | sort)
[ "${#schemas[@]}" -gt 50 ] || { echo "no LV2 schemas under $schemas_dir (package lv2-dev)"; exit 1; }

ttls=("$bundle"/*.ttl)
echo "lv2_turtle: validating ${ttls[*]##*/} against ${#schemas[@]} schema files"

# Every file must parse on its own: sord_validate goes on after a syntax error.
for ttl in "${ttls[@]}"; do
    sordi -i turtle -o ntriples "file://$ttl" > /dev/null 2> "$work/parse.log" || true
    if [ -s "$work/parse.log" ]; then
        echo "lv2_turtle: ${ttl##*/} does not parse:"; cat "$work/parse.log"; exit 1
    fi
done

sord_validate "${schemas[@]}" "${ttls[@]}" > "$work/validate.log" 2>&1 || true

# One line per finding: "error: message | subject | predicate | object".
awk '
    /^(error|warning):/ { if (record != "") print record; record = $0; next }
    /^Found /           { if (record != "") print record; record = ""; next }
    /^[ \t]*$/          { next }
    record != ""        { gsub (/^[ \t]+/, ""); record = record " | " $0 }
    END                 { if (record != "") print record }
' "$work/validate.log" | grep -E '^(error|warning):' > "$work/findings" || true

# Findings in the Turtle the framework (JUCE 7) writes that no host acts on:
#  - the plugin is not declared a doap:Project, so its doap:maintainer and doap:release
#    are outside their domain; hosts read them from any subject;
#  - choice parameters carry lv2:portProperty lv2:enumeration, and the cutoff
#    pprop:logarithmic, although they are parameters, not ports: that is how hosts learn
#    that a parameter is a list or runs on a logarithmic scale;
#  - the UI lists the feature ui:noUserResize among its extension data and the extension
#    data opts:interface among its optional features: a host asks for extension data by
#    URI at run time, and an optional feature it does not offer refuses nothing;
#  - the presets store the state under the plugin's own state key <URI:StateString>
#    (the key the framework's wrapper restores from), which the state extension lets a
#    plugin define without a schema.
uri="$(sed -n 's/^<\(http[^>]*\)>$/\1/p' "$bundle/manifest.ttl" | head -1)"
doap="http://usefulinc.com/ns/doap#"
lv2="http://lv2plug.in/ns/lv2core#"
pprop="http://lv2plug.in/ns/ext/port-props#"
tolerated=(
    "^error: Subject not in domain <${doap}Project> \| ${uri} \| ${doap}(maintainer|release) \| "
    "^error: Subject not in domain <${lv2}Port> \| ${uri}:[A-Za-z]+ \| ${lv2}portProperty \| (${lv2}enumeration|${pprop}logarithmic)$"
    "^error: Object not in range <${lv2}ExtensionData> \| ${uri}:UI \| ${lv2}extensionData \| http://lv2plug.in/ns/extensions/ui#noUserResize$"
    "^error: Object not in range <${lv2}Feature> \| ${uri}:UI \| ${lv2}optionalFeature \| http://lv2plug.in/ns/ext/options#interface$"
    "^error: Use of undefined property \| [^ ]+ \| ${uri}:StateString \| [0-9]+\.[A-Za-z0-9.+]+$"
    "^error: Property <${uri}:StateString> has no label \| [^ ]+ \| ${uri}:StateString \| [0-9]+\.[A-Za-z0-9.+]+$"
)

cp "$work/findings" "$work/left"
for pattern in "${tolerated[@]}"; do
    grep -v -E "$pattern" "$work/left" > "$work/next" || true
    mv "$work/next" "$work/left"
done

if [ -s "$work/left" ]; then
    echo "lv2_turtle: sord_validate found problems:"; cat "$work/left"; exit 1
fi
echo "lv2_turtle: sord_validate: $(wc -l < "$work/findings") known findings (the framework's Turtle and the presets' state key), nothing else"

# The checks below read the plugin's description as triples.
sordi -i turtle -o ntriples "file://$bundle/dsp.ttl" > "$work/dsp.nt"

# A choice parameter takes its plain value, the index of the choice, so its scale points
# must be the indices 0, 1, ... up to its lv2:maximum, each with a label.
awk -v lv2="$lv2" '
    function literal (s) { sub (/^[^"]*"/, "", s); sub (/".*$/, "", s); return s }
    $2 == "<" lv2 "portProperty>" && $3 == "<" lv2 "enumeration>" { enumerated[$1] = 1 }
    $2 == "<" lv2 "minimum>"    { minimum[$1] = literal ($3) }
    $2 == "<" lv2 "maximum>"    { maximum[$1] = literal ($3) }
    $2 == "<" lv2 "scalePoint>" { owner[$3] = $1; points[$1]++ }
    $2 == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#value>" { value[$1] = literal ($3) }
    $2 == "<http://www.w3.org/2000/01/rdf-schema#label>"       { label[$1] = literal ($0) }
    END {
        count = 0
        for (p in enumerated) {
            count++
            if (minimum[p] != 0 || maximum[p] + 1 != points[p])
                problem[p] = points[p] " scale points for the range " minimum[p] ".." maximum[p]
        }
        for (s in owner) {
            v = value[s]; p = owner[s]
            if (v !~ /^[0-9]+$/ || v + 0 > maximum[p] + 0 || seen[p, v]++)
                problem[p] = "\"" label[s] "\" at " v ", which is not a choice index"
            else if (label[s] == "")
                problem[p] = "a scale point without a label"
        }
        bad = 0
        for (p in problem) { print "lv2_turtle: " p ": " problem[p]; bad = 1 }
        if (count == 0) { print "lv2_turtle: no choice parameters found"; bad = 1 }
        if (bad) exit 1
        print "lv2_turtle: " count " choice parameters offer their choices at their indices"
    }
' "$work/dsp.nt"

# The parameters whose plain value has a unit carry it, and the cutoff runs on a
# logarithmic scale: hosts show "900 Hz", not a bare number.
units="http://lv2plug.in/ns/extensions/units#"
for expected in "cutoff <${units}unit> <${units}hz>" \
                "cutoff <${lv2}portProperty> <${pprop}logarithmic>" \
                "release <${units}unit> <${units}s>" \
                "gain <${units}unit> <${units}db>" \
                "tempo <${units}unit> <${units}bpm>"; do
    read -r parameter property value <<< "$expected"
    if ! grep -q -F "<${uri}:${parameter}> ${property} ${value} ." "$work/dsp.nt"; then
        echo "lv2_turtle: ${parameter} lacks ${property} ${value}"; exit 1
    fi
done
echo "lv2_turtle: the cutoff, release, gain and tempo carry their units, the cutoff its logarithmic scale"

# The maker's mailbox: an empty <> would name the description file itself.
if grep -q '<http://xmlns.com/foaf/0.1/mbox> <file:' "$work/dsp.nt"; then
    echo "lv2_turtle: the maintainer's mailbox is the description file itself"; exit 1
fi

# Every preset the manifest lists has a label, a bank and a state for the plugin to
# restore, in presets.ttl; none is the framework's nameless program preset.
cat "$bundle/manifest.ttl" "$bundle/presets.ttl" > "$work/presets-all.ttl"
sordi -i turtle -o ntriples "file://$work/presets-all.ttl" > "$work/presets.nt"
awk -v pset="http://lv2plug.in/ns/ext/presets#" -v uri="$uri" '
    function literal (s) { sub (/^[^"]*"/, "", s); sub (/"[^"]*$/, "", s); return s }
    $2 == "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type>" && $3 == "<" pset "Preset>" { preset[$1] = 1 }
    $2 == "<http://www.w3.org/2000/01/rdf-schema#label>" { label[$1] = literal ($0) }
    $2 == "<" pset "bank>"                                 { bank[$1] = $3 }
    $2 == "<http://lv2plug.in/ns/ext/state#state>"         { state[$1] = $3 }
    $2 == "<" uri ":StateString>"                          { stateString[$1] = literal ($0) }
    $2 == "<" uri ":Program>"                              { program = 1 }
    END {
        count = 0; bad = 0
        for (p in preset) {
            count++
            if (label[p] == "")                     { print "lv2_turtle: " p " has no label"; bad = 1 }
            if (label[bank[p]] == "")               { print "lv2_turtle: " p " has no bank with a label"; bad = 1 }
            if (stateString[state[p]] !~ /^[0-9]+\./) { print "lv2_turtle: " p " has no state to restore"; bad = 1 }
        }
        if (program) { print "lv2_turtle: a program preset is still there"; bad = 1 }
        if (count < 20) { print "lv2_turtle: only " count " presets"; bad = 1 }
        if (bad) exit 1
        print "lv2_turtle: " count " presets, each with a label, a bank and a state"
    }
' "$work/presets.nt"

echo "lv2_turtle: the bundle's Turtle is valid"
