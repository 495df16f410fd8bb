#!/usr/bin/env bash
# Renders the main window after a default run, and its position-time map,
# under Xvfb and saves them.
#   scripts/screenshot.sh [BIN_DIR] [WINDOW.png] [MAP.png]
set -euo pipefail
bin=${1:-build/bin}
window=${2:-docs/screenshot.png}
map=${3:-docs/map.png}
mkdir -p "$(dirname "$window")" "$(dirname "$map")"
# xvfb-run starts a private X server; the window needs 1225 x 833 pixels
# plus room for its position on the screen.
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/condotto-screenshot" "$window" "$map"
