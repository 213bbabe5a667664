#!/usr/bin/env bash
# Builds the reference of the engine layer and the kit from their public
# headers into build/docs/html/ (start page: index.html) with Debian's
# doxygen, installed here when missing. Fails when a public member of the
# kit is undocumented or a doc comment of the kit or of the start page is
# malformed; the engine layer's gaps are counted, not yet refused.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v doxygen >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends doxygen
fi
rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile
root=$PWD
refused=$(grep -E "^$root/(kit|docs)/" build/docs/warnings.txt || true)
engine=$(grep -c "^$root/platform/" build/docs/warnings.txt || true)
if [ -n "$refused" ]; then
  sed "s|$root/||" <<<"$refused"
  echo "docs: $(wc -l <<<"$refused") warnings in the kit's reference (above)"
  exit 1
fi
echo "docs: build/docs/html/index.html; the kit documented throughout, $engine notes left on the engine layer"
