#!/usr/bin/env bash
# The installed game: the README build installed into a scratch DESTDIR; its desktop entry, its
# AppStream metadata, the .deb and lintian.
set -euo pipefail
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
dest=$scratch/dest
DESTDIR=$dest cmake --install build --prefix /usr >/dev/null
desktop-file-validate "$dest/usr/share/applications/org.quilmare.Quilmare.desktop"
appstreamcli validate --no-net "$dest/usr/share/metainfo/org.quilmare.Quilmare.metainfo.xml"
(cd build && cpack -G DEB >/dev/null)
lintian --fail-on error build/quilmare_*.deb
