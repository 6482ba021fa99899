#!/usr/bin/env bash
# Renders the README's pictures in docs/ from the real build, so they always show what
# the build shows: the editor's preview tests paint the whole editor (C4 held, its riser
# on the way up) and the curve display (a drawn curve with its handles, a riser climbing
# it) into build/previews/, and this script copies the two into docs/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZIROD_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh" --target editor_tests display_tests

# the editor paints through the window system's fonts: under Xvfb when there is no display
on_display() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "$@"
    else
        "$@"
    fi
}

echo "pictures: painting the editor and the curve display"
on_display "$build/tests/editor_tests" --gtest_brief=1 --gtest_filter='EditorPreview.WritesTheWholeEditor'
on_display "$build/tests/display_tests" --gtest_brief=1 --gtest_filter='DisplayPreview.*'

cp "$build/previews/editor.png" "$root/docs/editor.png"
cp "$build/previews/display-drawn.png" "$root/docs/display.png"
echo "pictures: wrote docs/editor.png and docs/display.png"
