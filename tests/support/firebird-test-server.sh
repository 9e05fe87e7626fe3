#!/usr/bin/env bash
# A private Firebird 3 server for the tests, built from Debian's firebird3.0-server
# package. Nothing of the machine's own Firebird service is used or changed: the
# server gets a root folder of its own with its own firebird.conf, security
# database, lock and temporary folders, and listens only on 127.0.0.1.
#
#   firebird-test-server.sh prepare ROOT PORT USER   builds ROOT; the user's password
#                                                    comes from SLIDORA_TEST_DB_PASSWORD
#   firebird-test-server.sh serve ROOT               runs the server in the foreground
#   firebird-test-server.sh check                    exit 0 when the package is installed
#
# The databases go in ROOT/data. The user may create databases there.
set -euo pipefail

server_binary=/usr/sbin/firebird
isql=/usr/bin/isql-fb
security_sql=/usr/share/firebird/3.0/security.sql

engine_folder() {
  local msg
  for msg in /usr/lib/*/firebird/3.0/firebird.msg /usr/lib/firebird/3.0/firebird.msg; do
    if [[ -f $msg ]]; then
      dirname "$msg"
      return 0
    fi
  done
  return 1
}

check() {
  [[ -x $server_binary && -x $isql && -f $security_sql ]] && engine_folder >/dev/null
}

# Sets the variables by which the server, isql-fb and gfix find the private root.
use_root() {
  export FIREBIRD="$1" FIREBIRD_LOCK="$1/lock" FIREBIRD_TMP="$1/tmp"
}

prepare() {
  local root=$1 port=$2 user=$3
  local password=${SLIDORA_TEST_DB_PASSWORD:?the password is read from SLIDORA_TEST_DB_PASSWORD}
  if ! check; then
    echo "the firebird3.0-server package is not installed" >&2
    return 3
  fi
  local engine
  engine=$(engine_folder)
  mkdir -p "$root/lock" "$root/tmp" "$root/data"
  local item
  for item in firebird.msg plugins intl lib UDF; do
    if [[ -e $engine/$item ]]; then ln -sfn "$engine/$item" "$root/$item"; fi
  done
  # plugins.conf names the UDR engine through $(dir_plugins), which the server resolves itself.
  cp "$engine/plugins.conf" "$root/plugins.conf"
  cat >"$root/firebird.conf" <<EOF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $root/security3.fdb
ServerMode = Super
UdfAccess = None
EOF
  cat >"$root/databases.conf" <<EOF
security.db = $root/security3.fdb
{
	RemoteAccess = false
}
EOF
  # The package builds the security database from this script at install time;
  # so does this one, which never needs to read the machine's own.
  use_root "$root"
  local security=$root/security3.fdb
  rm -f "$security"
  echo "create database '$security';" | "$isql" -q >/dev/null
  gfix -user SYSDBA -write async "$security"
  "$isql" -q -user SYSDBA -i "$security_sql" "$security" >/dev/null
  local quoted=${password//\'/\'\'}
  # Embedded isql on the private security database (the Engine12 provider opens a plain path).
  "$isql" -q -user SYSDBA "$security" >/dev/null <<EOF
create or alter user $user password '$quoted' using plugin Srp;
grant create database to user $user;
commit;
EOF
}

serve() {
  local root=$1
  use_root "$root"
  exec "$server_binary"
}

case "${1:-}" in
  prepare) prepare "$2" "$3" "$4" ;;
  serve) serve "$2" ;;
  check) check ;;
  *)
    echo "usage: $0 prepare ROOT PORT USER | serve ROOT | check" >&2
    exit 2
    ;;
esac
