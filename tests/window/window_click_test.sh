#!/usr/bin/env bash
# Opens the game in a real window on a virtual X display, clicks the demo
# button twice with the mouse and checks the count the game dumped.
set -euo pipefail
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/inner.sh" <<INNER
#!/usr/bin/env bash
"$bin" --scene Demo --data-dir "$work/data" --frames 1000000 --dump "$work/dump.json" 2>"$work/log.txt" &
pid=\$!
for i in \$(seq 1 100); do grep -q "Window" "$work/log.txt" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
# The button's centre: canvas (960, 110) from the bottom-left of a 1280x720 window.
xdotool mousemove 960 610 click 1
sleep 0.3
xdotool mousemove 960 610 click 1
sleep 0.5
kill -INT \$pid
wait \$pid
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 1280x720x24" "$work/inner.sh"
grep -q '"text": "Clicks: 2"' "$work/dump.json" || { echo "expected two clicks in:"; grep -A1 Count "$work/dump.json"; cat "$work/log.txt"; exit 1; }
echo "window click test passed"
