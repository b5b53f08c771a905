#!/usr/bin/env bash
# The installed game: the README build installed into a scratch DESTDIR and made read-only, a short
# scripted game played from it by an unprivileged user whose HOME is a scratch folder (the scores
# must land in the XDG data folder, nothing may be reported missing, the installed tree must stay
# byte for byte the same); then the desktop entry, the AppStream metadata, the .deb and lintian.
set -euo pipefail
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dest=$scratch/dest
DESTDIR=$dest cmake --install build --prefix /usr >/dev/null
chmod -R a-w "$dest"
tree() { (cd "$dest" && find . -printf '%p %M %s\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(tree)

# Root writes through missing write bits, so the game runs as nobody where it can.
as_player=()
[ "$(id -u)" -eq 0 ] && as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
play() {  # play HOME [VAR=VALUE...]: one short game, its stderr in HOME/err
    local home=$1
    shift
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    printf '3 tap Space\n5 state %s/game.json\n6 tap Escape\n9 quit\n' "$home" >"$home/play.txt"
    [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$home"
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy "$@" "${as_player[@]}" "$dest/usr/games/quilmare" --virtual-clock --seed 1 \
        --script "$home/play.txt" 2>"$home/err"
    if grep -Ei 'missing|not found|cannot|could not|unreadable' "$home/err"; then
        echo "60-install: the installed game reported a file problem" >&2
        exit 1
    fi
    grep -q '"where": *"game"' "$home/game.json" || {
        echo "60-install: the installed game did not start a game" >&2
        exit 1
    }
}
play "$scratch/a" XDG_DATA_HOME="$scratch/a/data" XDG_CONFIG_HOME="$scratch/a/config"
[ "$(stat -c %s "$scratch/a/data/quilmare/Scores.DAT")" -eq 16 ]
play "$scratch/b"  # the XDG defaults under HOME
[ "$(stat -c %s "$scratch/b/.local/share/quilmare/Scores.DAT")" -eq 16 ]
if [ "$(tree)" != "$before" ]; then
    echo "60-install: playing changed the installed tree:" >&2
    diff <(echo "$before") <(tree) >&2 || true
    exit 1
fi

desktop-file-validate "$dest/usr/share/applications/org.quilmare.Quilmare.desktop"
appstreamcli validate --no-net "$dest/usr/share/metainfo/org.quilmare.Quilmare.metainfo.xml"
(cd build && cpack -G DEB >/dev/null)
lintian --fail-on error build/quilmare_*.deb
