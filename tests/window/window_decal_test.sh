#!/usr/bin/env bash
# A new player in a real window on a virtual X display opens the decal
# editor, adds a decal with mouse clicks and drags it over the car with the
# mouse; the game's dumps show the layer and its new place.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"firstCar": {"i": 1}}' > "$work/data/prefs.json"
cat > "$work/script.json" <<JSON
[{"at": 1.0, "call": "Menu.CustomizeMenu"},
 {"at": 1.6, "call": "Customize.CustomizeDecal"},
 {"at": 40.0, "dump": "$work/end.json"}]
JSON
cat > "$work/inner.sh" <<INNER
#!/usr/bin/env bash
"$bin" --data-dir "$work/data" --script "$work/script.json" --dump "$work/dump.json" 2>"$work/log.txt" &
pid=\$!
for i in \$(seq 1 100); do grep -q "Window" "$work/log.txt" 2>/dev/null && break; sleep 0.1; done
sleep 4
# "Add decal" on the editor's main panel, then the first thumbnail.
xdotool mousemove 1040 590 click 1
sleep 0.6
xdotool mousemove 103 428 click 1
sleep 1.5
# Drag the new decal over the car.
xdotool mousemove 560 380 mousedown 1
for x in 570 580 590 600 610 620 630 640; do xdotool mousemove \$x 360; sleep 0.05; done
xdotool mouseup 1
sleep 1
kill -INT \$pid
wait \$pid
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/inner.sh"
python3 - "$work/dump.json" <<'PY' || { cat "$work/log.txt"; exit 1; }
import json, sys
d = json.load(open(sys.argv[1]))["decals"]
assert d["layers"] == [0, 0, 1], d
p = d["currentLayer"]["position"]
# The right side's new decal starts at (0.85, -0.495); the drag moved it.
assert abs(p[0] - 0.85) + abs(p[1] + 0.495) > 0.02, p
print("window decal test passed", p)
PY
