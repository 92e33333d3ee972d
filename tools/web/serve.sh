#!/usr/bin/env bash
# tools/web/serve.sh OUT_DIR [PORT]
#
# Serves the site tools/web/build.sh wrote (OUT_DIR/sirelle-web) on
# 127.0.0.1 for playing locally, and prints its address. A plain static
# server: any other one serves the site as well. PORT 0 (the default 8080
# when not given) picks a free port; the address printed says which.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 OUT_DIR [PORT]" >&2
    exit 2
fi
site="$1/sirelle-web"
port=${2:-8080}
if [ ! -f "$site/index.html" ]; then
    echo "$site/index.html is missing: run tools/web/build.sh $1 first" >&2
    exit 1
fi
exec python3 -u - "$site" "$port" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".sf2": "application/octet-stream",
                      "": "application/octet-stream"}
    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", int(sys.argv[2])), functools.partial(Handler, directory=sys.argv[1]))
print("Sirelle is served at http://127.0.0.1:%d/index.html" % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
