#!/usr/bin/env bash
# Renders the main window after a default run under Xvfb and saves it.
#   scripts/screenshot.sh [BIN_DIR] [OUTPUT.png]
set -euo pipefail
bin=${1:-build/bin}
out=${2:-docs/screenshot.png}
mkdir -p "$(dirname "$out")"
# xvfb-run starts a private X server; the window needs 1225 x 833 pixels
# plus room for its position on the screen.
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bin/condotto-screenshot" "$out"
