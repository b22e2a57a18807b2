#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a command on a private X server of its own, at the display the server picks free.
#   with-xserver.sh COMMAND [ARGUMENT...]
# at 96 dots to the inch, or ZORVANTI_XVFB_DPI.
set -u
folder=$(mktemp -d)
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi "${ZORVANTI_XVFB_DPI:-96}" -nolisten tcp 3>"$folder/display" &
server=$!
read -r display <"$folder/display"
status=1
if [ -n "$display" ]; then
  DISPLAY=":$display" XDG_RUNTIME_DIR="$folder" "$@"
  status=$?
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$folder"
exit "$status"
