#!/usr/bin/env bash
# The main job: the window when there is one and a display to show it on,
# otherwise one default run of the headless command.
set -euo pipefail
bin=${1:-build/bin}
if [ -x "$bin/condotto" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/condotto"
fi
if [ -x "$bin/condotto" ]; then
  echo "Nessuno schermo disponibile: eseguo il calcolo con i valori iniziali senza finestra."
fi
exec "$bin/condotto-run"
