#!/usr/bin/env bash
# Builds the browser page and serves it on this machine, for a browser here to open:
#   web.sh [PORT]    (8080 unless given)
# The page is static files, so any web server will do; Python's is enough for one player.
source "$(dirname "$0")/lib/common.sh"
port=${1:-8080}
bash scripts/lib/web-build.sh page
page=build/web/page
command -v python3 >/dev/null || {
  echo "web: python3 is needed to serve $page (or serve that directory with any web server)" >&2
  exit 1
}
echo "== serving $PWD/$page"
echo "Open http://127.0.0.1:$port/checkers.html in a browser; Ctrl-C stops the server."
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
