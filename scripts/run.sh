#!/usr/bin/env bash
# Installs what is missing, builds Vondrel and starts it on the current display.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing_packages
build_tree
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    log "no display: start Vondrel from a desktop session"
fi
exec "$BUILD_DIR/vondrel"
