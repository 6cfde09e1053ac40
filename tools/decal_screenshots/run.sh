#!/bin/sh
# Pictures of the garage car wearing a prepared livery on its left side, top
# and right side, taken through the decal editor's three views.
#   tools/decal_screenshots/run.sh [orvane binary] [output folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../build/ci/src/orvane}
out=${2:-$here/../../docs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/Tavik/646563616c" "$out"
echo '{"firstCar": {"i": 1}}' > "$work/data/prefs.json"
cp "$here/livery.sv" "$work/data/Tavik/646563616c/636f6e666967.sv"
cat > "$work/script.json" <<JSON
[{"at": 0.3, "call": "Menu.CustomizeMenu"},
 {"at": 0.8, "call": "Customize.CustomizeDecal"},
 {"at": 0.9, "call": "DecalTouch.LeftView"},
 {"at": 2.8, "screenshot": "$out/decals_left.png"},
 {"at": 2.9, "call": "DecalTouch.TopView"},
 {"at": 4.8, "screenshot": "$out/decals_top.png"},
 {"at": 4.9, "call": "DecalTouch.RightView"},
 {"at": 6.8, "screenshot": "$out/decals_right.png"}]
JSON
"$bin" --headless --seed 1 --data-dir "$work/data" --script "$work/script.json" > "$work/log.txt" 2>&1 ||
  { cat "$work/log.txt"; exit 1; }
echo "written: $out/decals_left.png $out/decals_top.png $out/decals_right.png"

# The editor's three panels, in English and Turkish.
for lang in en tr; do
  n=0; [ "$lang" = tr ] && n=1
  rm -rf "$work/data" && mkdir -p "$work/data/Tavik/646563616c"
  echo "{\"firstCar\": {\"i\": 1}, \"language\": {\"i\": $n}, \"defaultLanguage\": {\"i\": 1}}" > "$work/data/prefs.json"
  cp "$here/livery.sv" "$work/data/Tavik/646563616c/636f6e666967.sv"
  cat > "$work/editor.json" <<JSON
[{"at": 0.3, "call": "Menu.CustomizeMenu"},
 {"at": 0.8, "call": "Customize.CustomizeDecal"},
 {"at": 2.5, "screenshot": "$out/decal_editor_main_$lang.png"},
 {"at": 2.6, "click": "Canvas/DecalCanvas/Main/Add"},
 {"at": 2.8, "click": "Canvas/DecalCanvas/Category/Categories/Flames"},
 {"at": 3.2, "screenshot": "$out/decal_editor_category_$lang.png"},
 {"at": 3.3, "click": "Canvas/DecalCanvas/Category/Categories/Stars"},
 {"at": 3.5, "click": "Canvas/DecalCanvas/Thumbnails/Viewport/Content Stars/Thumbnail0/Button"},
 {"at": 3.7, "click": "Canvas/DecalCanvas/Edit/ColorPicker/Saturation"},
 {"at": 3.9, "click": "Canvas/DecalCanvas/Edit/ColorPicker/Hue"},
 {"at": 4.6, "screenshot": "$out/decal_editor_edit_$lang.png"}]
JSON
  "$bin" --headless --seed 1 --data-dir "$work/data" --script "$work/editor.json" > "$work/log.txt" 2>&1 ||
    { cat "$work/log.txt"; exit 1; }
done
echo "written: $out/decal_editor_{main,category,edit}_{en,tr}.png"
