#!/bin/bash
# The room server beside the bare staggered relay in one run, same size, both
# on core 0. Usage: compare.sh ROOMS PLAYERS SECONDS [SEND_INTERVAL_MS...]
# RELAY=path/to/run.sh overrides where the reference relay's script lives.
set -u
rooms=$1 per=$2 secs=$3; shift 3
intervals=("$@"); (( ${#intervals[@]} )) || intervals=(default)
here=$(cd "$(dirname "$0")/../.." && pwd)
tool=${LOADTEST:-$here/build/ci/bench/net/orvane-loadtest}
relay=${RELAY:-/work/shared/tools/enet-limit/run.sh}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ms in "${intervals[@]}"; do
  echo "bare relay: $(STAGGER=1 "$relay" "$rooms" "$per" "$secs" 8 | tail -1)"
  extra=(); [[ $ms == default ]] || extra=(--send-interval "$ms")
  echo "server ($ms ms): $("$tool" --rooms "$rooms" --players "$per" --seconds "$secs" \
      --server-core 0 "${extra[@]}" 2>/dev/null | tail -1)"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
