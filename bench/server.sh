#!/usr/bin/env bash
# The index benchmark through a Firebird server on loopback, beside the
# embedded engine in the same run: a private server is started with the
# tests' script (its own root, security database, user and port on
# 127.0.0.1; the machine's own service is neither used nor changed), then
# bench_index runs once embedded and once against that server.
# Prints `RESULT embedded_<name>`, `RESULT server_<name>` and
# `RESULT <name>_server_vs_embedded` for the figures a team member feels.
# Environment: BUILD_DIR (default ../build), BENCH_INDEX_ROWS (default 100000).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
bench=$build/bench/bench_index
server_script=$here/../tests/support/firebird-test-server.sh
[[ -x "$bench" ]] || { echo "build bench_index first" >&2; exit 1; }
if ! bash "$server_script" check; then
  echo "the Firebird server package is not installed; run scripts/install-deps.sh" >&2
  exit 1
fi

work=$(mktemp -d)
server_pid=
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill -TERM -- "-$server_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

port=$(free_port)
user=SLIDORA_BENCH
password=bench-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
SLIDORA_TEST_DB_PASSWORD=$password bash "$server_script" prepare "$work/root" "$port" "$user" >/dev/null
# A process group of its own, so that the stop reaches all of it.
setsid bash "$server_script" serve "$work/root" >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 150); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.out" >&2; exit 1; }
  sleep 0.1
done

echo "embedded engine..."
"$bench" | tee "$work/embedded.out" | grep -v '^goals' | sed 's/^RESULT /RESULT embedded_/'
echo "server on 127.0.0.1:$port..."
BENCH_INDEX_SERVER="127.0.0.1/$port:$work/root/data" BENCH_INDEX_USER=$user BENCH_INDEX_PASSWORD=$password \
  "$bench" | tee "$work/server.out.txt" | grep -v '^goals' | sed 's/^RESULT /RESULT server_/'

figure() { sed -n "s/^RESULT $2=//p" "$1"; }
for name in first_page_ms count_ms paging_vs_stream insert_rows_per_s; do
  embedded=$(figure "$work/embedded.out" "$name")
  server=$(figure "$work/server.out.txt" "$name")
  printf 'RESULT %s_server_vs_embedded=%.2f\n' "$name" "$(echo "scale=4; $server / $embedded" | bc)"
done
echo "goals (server): first_page_ms < 50, count_ms < 500"
