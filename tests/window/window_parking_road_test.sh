#!/usr/bin/env bash
# A new player's road in a real window (fixed frame time, so the replay is
# exact): the menu, parking level 1 driven by its solution replay, the
# completed panel, and back in the menu the money and the parking counter show
# what was won.
set -euo pipefail
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
echo '{"firstCar": {"i": 1}}' > "$work/data/prefs.json"
end=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[-1]['at'])" "$src/assets/replays/parking/1.json")
python3 - "$work" "$end" <<'PY'
import json, sys
work, end = sys.argv[1], float(sys.argv[2])
steps = [
  {"at": 1.0, "call": "Menu.SelectMode", "arg": 1},
  {"at": 1.0, "wait": "GameManager", "timeout": 30},
  {"at": 1.0, "replay": "assets/replays/parking/1.json"},
  {"at": 1.0 + end + 4, "wait": "Canvas/Completed", "timeout": 30},
  {"at": 1.0 + end + 9, "call": "Mode.MainMenu"},
  {"at": 1.0 + end + 13, "dump": work + "/dump.json"},
]
json.dump(steps, open(work + "/script.json", "w"))
PY
cd "$src"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data" --seed 1 --fixed-dt 0.0166667 --script "$work/script.json" \
  > "$work/log.txt" 2>&1 || { echo "the run failed:"; tail -20 "$work/log.txt"; exit 1; }
python3 - "$work/dump.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
texts = {o["path"]: o.get("text") for o in d["objects"]}
money, unlocked = d["save"]["PlayerMoney"], d["save"]["UnlockedParking"]
assert d["scene"]["index"] == 0, d["scene"]
assert unlocked == 2, unlocked
assert money >= 250, money  # level 1's bonus and the random extra
assert texts.get("Canvas/Top/Money") == str(money), texts.get("Canvas/Top/Money")
assert texts.get("Canvas/GameMode/Parking/Progress") == "2", texts.get("Canvas/GameMode/Parking/Progress")
print("window parking road passed: money", money)
PY
