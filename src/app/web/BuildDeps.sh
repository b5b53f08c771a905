#!/usr/bin/env bash
# The two libraries the game's replays need, nettle (their digests) and zlib (their packing), built
# for the browser from Debian's own source packages: Debian ships neither for wasm, and emscripten's
# ports would download them. The sources come through private apt folders under OUT, with deb-src
# entries made from the machine's own deb entries, so the system's apt set-up is left untouched.
# Usage: BuildDeps.sh OUT   (installs into OUT/prefix; a finished prefix is kept as it is until
# this script changes)
set -euo pipefail
out=$(realpath -m "$1")
prefix=$out/prefix
# A prefix finished before the script was last edited was made by the old recipe: it is made again.
[ "$prefix/.built" -nt "$0" ] && exit 0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
apt=$out/apt
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$out/src" "$prefix"

python3 - "$apt/parts/debian-src.sources" <<'PY'
import glob, sys
stanzas = []
for name in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    for stanza in open(name).read().split('\n\n'):
        lines = [l for l in stanza.splitlines() if l.strip() and not l.startswith('#')]
        fields = dict(l.split(':', 1) for l in lines if ':' in l and not l.startswith(' '))
        if fields.get('Types', '').split() == ['deb'] and 'debian' in fields.get('URIs', ''):
            stanzas.append('\n'.join('Types: deb-src' if l.startswith('Types:') else l for l in lines))
for name in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        for l in open(name):
            if l.startswith('deb ') and 'debian' in l:
                stanzas.append('deb-src ' + l[4:].strip())
    except FileNotFoundError:
        pass
if not stanzas:
    sys.exit('BuildDeps.sh: no Debian deb entry to make a deb-src entry from')
open(sys.argv[1], 'w').write('\n\n'.join(stanzas) + '\n')
PY
# One-line entries and deb822 stanzas cannot share a file: one-liners go to a .list of their own.
if grep -q '^deb-src ' "$apt/parts/debian-src.sources"; then
    grep '^deb-src ' "$apt/parts/debian-src.sources" >"$apt/parts/debian-src.list"
    grep -v '^deb-src ' "$apt/parts/debian-src.sources" >"$apt/parts/debian-src.tmp" || true
    mv "$apt/parts/debian-src.tmp" "$apt/parts/debian-src.sources"
fi
aptopts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts"
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
apt-get "${aptopts[@]}" -qq update
(cd "$out/src" && apt-get "${aptopts[@]}" -qq source --download-only nettle zlib)

unpack() {  # unpack NAME: the upstream tarball of the source package NAME, into src/NAME
    rm -rf "$out/src/$1"
    mkdir -p "$out/src/$1"
    tar -xf "$(ls "$out/src/$1"_*.orig.tar.* | grep -v '\.asc$' | head -1)" -C "$out/src/$1" --strip-components=1
}
jobs=$(nproc)

unpack zlib
(cd "$out/src/zlib" && CHOST=wasm32 emconfigure ./configure --static --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" libz.a >/dev/null)
mkdir -p "$prefix/lib" "$prefix/include"
cp "$out/src/zlib/libz.a" "$prefix/lib/"
cp "$out/src/zlib/zlib.h" "$out/src/zlib/zconf.h" "$prefix/include/"

unpack nettle
(cd "$out/src/nettle" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --disable-assembler --disable-documentation --disable-openssl --disable-public-key \
    --disable-fat >/dev/null && emmake make -j"$jobs" libnettle.a >/dev/null)
mkdir -p "$prefix/include/nettle"
cp "$out/src/nettle/libnettle.a" "$prefix/lib/"
cp "$out/src/nettle/"*.h "$prefix/include/nettle/"
touch "$prefix/.built"
