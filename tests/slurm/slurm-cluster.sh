#!/bin/sh
# A batch system of one node on this machine, for the tests: munged,
# slurmctld and slurmd with a configuration, key, state and logs of their
# own in a temporary folder. Nothing is installed here (the deps step
# installs slurm-wlm and munge); it runs as root, as CI does.
#
#   slurm-cluster.sh start STATE   starts the daemons, waits until the node
#                                  is idle, writes the folder's path to STATE
#   slurm-cluster.sh run STATE CMD...  runs CMD with SLURM_CONF pointing at
#                                  the configuration (and SLURM_FOLDER at the
#                                  folder)
#   slurm-cluster.sh stop STATE    stops exactly the daemons that start
#                                  started (by their recorded pids) and
#                                  removes the folder
#
# A start that fails stops what it started and shows the daemons' logs.
set -eu

usage() {
  echo "usage: slurm-cluster.sh start|run|stop STATE [CMD...]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
action=$1
state=$2
shift 2

# Two TCP ports that nothing listens on now, for slurmctld and slurmd.
free_ports() {
  python3 -c '
import socket
held = []
for _ in range(2):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))'
}

write_conf() {
  folder=$1
  node=$(hostname -s)
  cpus=$(nproc --all)
  set -- $(free_ports)
  cat >"$folder/slurm.conf" <<EOF
ClusterName=kavenortest
SlurmctldHost=$node
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$folder/munge-socket/munge.sock
SlurmctldPort=$1
SlurmdPort=$2
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
KillWait=30
NodeName=$node CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
}

# Runs CMD every 0.1 s until it succeeds, at most TRIES times.
wait_until() {
  tries=$1
  shift
  waited=0
  until "$@"; do
    waited=$((waited + 1))
    [ $waited -le "$tries" ] || return 1
    sleep 0.1
  done
}

# munged refuses a socket folder that others cannot search and a key that
# others can read.
start_munge() {
  folder=$1
  mkdir -m 700 "$folder/munge"
  mkdir -m 755 "$folder/munge-socket"
  mungekey --create --keyfile="$folder/munge/munge.key"
  munged --foreground --socket="$folder/munge-socket/munge.sock" \
    --key-file="$folder/munge/munge.key" --pid-file="$folder/munge/munged.pid" \
    --log-file="$folder/log/munged.log" --seed-file="$folder/munge/munged.seed" \
    >>"$folder/log/munged.out" 2>&1 &
  echo $! >"$folder/pids"
  wait_until 100 test -S "$folder/munge-socket/munge.sock"
}

node_idle() { sinfo --noheader --responding -o '%t' 2>/dev/null | grep -qx idle; }

start_slurm() {
  folder=$1
  SLURM_CONF=$folder/slurm.conf
  export SLURM_CONF
  slurmctld -D -f "$SLURM_CONF" >>"$folder/log/slurmctld.out" 2>&1 &
  echo $! >>"$folder/pids"
  slurmd -D -f "$SLURM_CONF" >>"$folder/log/slurmd.out" 2>&1 &
  echo $! >>"$folder/pids"
  wait_until 300 node_idle
}

# Ends each recorded daemon by its pid: SIGTERM, then SIGKILL after 10 s.
stop_pids() {
  folder=$1
  [ -f "$folder/pids" ] || return 0
  for pid in $(cat "$folder/pids"); do kill "$pid" 2>/dev/null || true; done
  for pid in $(cat "$folder/pids"); do
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do
      waited=$((waited + 1))
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -f "$folder/pids"
}

case $action in
  start)
    folder=$(mktemp -d "${TMPDIR:-/tmp}/kavenor-slurm.XXXXXX")
    chmod 755 "$folder"
    mkdir "$folder/state" "$folder/spool" "$folder/log" "$folder/jobs"
    echo "$folder" >"$state"
    write_conf "$folder"
    if ! { start_munge "$folder" && start_slurm "$folder"; }; then
      echo "slurm-cluster.sh: the batch system did not start; its logs:" >&2
      tail -n 20 "$folder"/log/* >&2 || true
      stop_pids "$folder"
      exit 1
    fi
    ;;
  run)
    [ $# -ge 1 ] || usage
    folder=$(cat "$state")
    SLURM_CONF=$folder/slurm.conf
    SLURM_FOLDER=$folder
    export SLURM_CONF SLURM_FOLDER
    exec "$@"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    folder=$(cat "$state")
    stop_pids "$folder"
    rm -rf "$folder" "$state"
    ;;
  *) usage ;;
esac
