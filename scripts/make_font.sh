#!/usr/bin/env bash
# Remakes content/fonts/default.ttf: DejaVu Sans Bold from Debian's
# fonts-dejavu-core, cut down to the scripts the game's languages use
# (Latin with its accents, Cyrillic, punctuation, the euro sign, arrows) so
# the browser build downloads about 34 KB instead of 700.
set -euo pipefail
cd "$(dirname "$0")/.."
for p in fonts-dejavu-core python3-fonttools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$p"
done
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  --unicodes="U+0020-007E,U+00A0-017F,U+0400-045F,U+2010-2027,U+2030-203A,U+20AC,U+2190-2193,U+2212,U+00D7" \
  --layout-features=kern --no-hinting --desubroutinize --output-file=content/fonts/default.ttf
cp /usr/share/doc/fonts-dejavu-core/copyright content/fonts/LICENSE-DejaVu.txt
