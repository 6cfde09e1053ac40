#!/usr/bin/env bash
# Include rules that keep the layers pointing down. Each rule: folders that
# must not include a header prefix. Prints every offending line and fails.
set -u
root="${1:?source root}"
status=0

forbid() {  # forbid "<what>" <include prefix regex> <folder>...
  local what="$1" pattern="$2"
  shift 2
  local hits
  hits=$(cd "$root" && grep -rEn "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${pattern})" "$@" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "$what:"
    echo "$hits"
    status=1
  fi
}

forbid "the shared game layer includes garage headers" 'garage/' src/core src/settings src/modes
forbid "the engine core includes the UI" 'platform/ui/' src/platform/core
forbid "the engine includes game code" \
  '(core|garage|decals|modes|online|driving|settings|ads|content|vehicle|app)/' src/platform

exit $status
