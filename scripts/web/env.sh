# Sourced by the web scripts: where their cache lives, and what Debian's
# emscripten needs from the environment.
web_cache="${BIRYANI_WEB_CACHE:-$HOME/.cache/biryani-web}"
# emscripten runs its JavaScript tools with the machine's node, which must
# find Debian's node modules (acorn) even when node itself is not Debian's.
export NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs${NODE_PATH:+:$NODE_PATH}"
