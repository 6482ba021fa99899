# Sourced by the release tests after pristine_root.sh: what an installed Yon's Zirod must
# do in the root ($root), run as $root_user when set (else as root). Each check says what
# it measured.
source "$(dirname "${BASH_SOURCE[0]}")/../app/window.sh"

# a word quoted for the root's shell (the plugin's name has an apostrophe)
q() { printf '%q' "$1"; }

# check_render ZIROD-RENDER: "Kellerflut" rendered to a WAV file that is audible
check_render() {
    in_root "$(q "$1") --preset Kellerflut --quiet -o /tmp/kellerflut.wav" || fail "zirod-render failed"
    local rms
    rms="$(sox "$root/tmp/kellerflut.wav" -n stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')"
    awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }' || fail "the render is not audible (RMS $rms)"
    echo "installed: zirod-render --preset Kellerflut sounds (RMS $rms)"
}

# check_lv2 LV2-FOLDER SOURCES: lv2info finds the plugin there with every factory preset
check_lv2() {
    apt_in_root install --no-install-recommends lilv-utils
    local info count expected
    info="$(in_root "LV2_PATH=$(q "$1") lv2info https://www.tarnzaze.com/plugins/yons-zirod")" || fail "lv2info does not find the plugin"
    # the labels under "Presets:", up to the blank line
    count="$(echo "$info" | awk '/^[[:space:]]*Presets:/ { p = 1; next } p && /^[[:space:]]*$/ { exit } p { n++ } END { print n + 0 }')"
    expected="$(find "$2" -name '*.xml' | wc -l)"
    [ "$count" -eq "$expected" ] || { echo "$info"; fail "lv2info lists $count presets, not $expected"; }
    echo "installed: lv2info finds the plugin in $1 with its $count presets"
}

# check_vst3 HOST BUNDLE PRESET-FOLDER SOURCES: the project's plugin host loads the
# installed bundle and plays every installed factory preset (its libraries come from
# Debian, as any program's would)
check_vst3() {
    local libs
    local lib libs=""
    for lib in $(ldd "$1" | awk '/=> \// { print $3 }'); do
        # a merged /usr names some libraries under /lib, others under /usr/lib
        libs+=" $({ dpkg -S "$lib" || dpkg -S "$(readlink -f "$lib")" || dpkg -S "/usr$lib"; } 2> /dev/null | head -n 1 | cut -d: -f1)"
    done
    # shellcheck disable=SC2086
    apt_in_root install --no-install-recommends $libs
    cp "$1" "$root/tmp/plugin_host"
    rm -rf "$root/tmp/library"
    cp -r "$4" "$root/tmp/library"
    chmod -R a+rX "$root/tmp/plugin_host" "$root/tmp/library"
    in_root "/tmp/plugin_host presets vst3 $(q "$2") $(q "$3") /tmp/library" > "$pristine_work/vst3.log" 2>&1 \
        || { cat "$pristine_work/vst3.log"; fail "the plugin host did not play the installed VST3"; }
    echo "installed: the plugin host plays $2 with each preset: $(tail -n 1 "$pristine_work/vst3.log")"
}

# check_app YONS-ZIROD: the app starts and shows its window (a screenshot goes to
# $ZIROD_RELEASE_SHOTS when set), then quits when asked
check_app() {
    local log="$pristine_work/app.log" pid
    # the program replaces the shell, so it keeps the pid it was started with, which its
    # window names
    make_root_command "exec $(q "$1")"
    "${root_command[@]}" > "$log" 2>&1 &
    pid=$!
    wait_for_window "$pid" "$log" || fail "the app shows no window"
    if [ -n "${ZIROD_RELEASE_SHOTS:-}" ]; then
        mkdir -p "$ZIROD_RELEASE_SHOTS"
        import -window root "$ZIROD_RELEASE_SHOTS/$(basename "$root")-app.png" 2> /dev/null || true
    fi
    quit_app "$pid" "$log" 30 || fail "the app did not quit cleanly"
    echo "installed: the app showed its window and quit"
}
