#!/bin/sh
# Pictures of the lobby with rooms in its list, the create-room panel and
# another player's car in the room: three game binaries against one
# orvane-server on loopback.
#   tools/online_screenshots/run.sh [build folder] [output folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/ci}
out=${2:-$here/../../docs}
work=$(mktemp -d)
pids=""
cleanup() { for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
port=27915
"$build/server/orvane-server" --port $port --bind 127.0.0.1 > "$work/server.txt" 2>&1 &
pids="$pids $!"
sleep 0.5
server=127.0.0.1:$port
game() { "$build/src/orvane" --headless --seed 1 --data-dir "$1" --server $server --script "$2"; }

# Two hosts: a locked room with the livery of the decal pictures, an open one.
for who in host1 host2; do mkdir -p "$work/$who/Tavik/646563616c"; done
echo '{"firstCar": {"i": 1}, "playerName": {"s": "Deniz"}, "plate0": {"s": "34 DNZ 21"}}' > "$work/host1/prefs.json"
cp "$here/../decal_screenshots/livery.sv" "$work/host1/Tavik/646563616c/636f6e666967.sv"
echo '{"firstCar": {"i": 1}, "playerName": {"s": "Ece"}}' > "$work/host2/prefs.json"
cat > "$work/host1.json" <<JSON
[{"at": 0.5, "call": "Menu.OpenMulti"},
 {"at": 2.0, "call": "MultiUI.SetRoomNameFree", "arg": "Garage night"},
 {"at": 2.0, "call": "MultiUI.LockToggle", "arg": true},
 {"at": 2.0, "call": "MultiUI.SetPassword", "arg": "s3cret"},
 {"at": 2.1, "call": "MultiUI.OnCreateRoomButtonClicked"},
 {"at": 86000, "dump": "unused"}]
JSON
cat > "$work/host2.json" <<JSON
[{"at": 0.5, "call": "Menu.OpenMulti"},
 {"at": 2.0, "call": "MultiUI.SetRoomNameFree", "arg": "Friday drift"},
 {"at": 2.1, "call": "MultiUI.OnCreateRoomButtonClicked"},
 {"at": 86000, "dump": "unused"}]
JSON
game "$work/host1" "$work/host1.json" > "$work/host1.txt" 2>&1 &
pids="$pids $!"
game "$work/host2" "$work/host2.json" > "$work/host2.txt" 2>&1 &
pids="$pids $!"
sleep 3

# The guest: the lobby, the create-room panel, then the locked room's car.
# Steps are timed well after the waits, so each picture has its frames.
mkdir -p "$work/guest"
echo '{"firstCar": {"i": 1}, "playerName": {"s": "Mert"}}' > "$work/guest/prefs.json"
cat > "$work/guest.json" <<JSON
[{"at": 0.5, "call": "Menu.OpenMulti"},
 {"at": 0.6, "wait": "Canvas/MultiMenu/RoomList/Content/Room 2", "timeout": 20000},
 {"at": 200, "screenshot": "$out/online_lobby.png"},
 {"at": 201, "call": "MultiUI.CreateRoomBtn"},
 {"at": 202, "call": "MultiUI.SetRoomNameFree", "arg": "Sunday cruise"},
 {"at": 203, "call": "MultiUI.LockToggle", "arg": true},
 {"at": 204, "call": "MultiUI.SetPassword", "arg": "k3y"},
 {"at": 206, "screenshot": "$out/online_create_room.png"},
 {"at": 207, "call": "MultiUI.CloseCreateRoom"},
 {"at": 208, "call": "RoomListing.Join", "arg": 2},
 {"at": 209, "wait": "Canvas/MultiMenu/EnterPassword", "timeout": 100},
 {"at": 210, "call": "MultiUI.SetEnteredPassword", "arg": "s3cret"},
 {"at": 211, "call": "MultiUI.PasswordOK"},
 {"at": 212, "wait": "MultiRoom", "timeout": 20000},
 {"at": 213, "wait": "Car 1/NameTag", "timeout": 20000},
 {"at": 214, "wait": "Car 2", "timeout": 20000},
 {"at": 600, "screenshot": "$out/online_remote_car.png"}]
JSON
game "$work/guest" "$work/guest.json" > "$work/guest.txt" 2>&1 || { cat "$work/guest.txt"; exit 1; }
echo "written: $out/online_lobby.png $out/online_create_room.png $out/online_remote_car.png"
