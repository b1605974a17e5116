#!/bin/sh
# A batch system on this machine, for the tests: munged, slurmctld and
# slurmd with a configuration, key, state and logs of their own in a
# temporary folder. Nothing is installed here (the deps step installs
# slurm-wlm, munge and iproute2); it runs as root, as CI does.
#
#   slurm-cluster.sh start STATE [NODES]
#                                  starts the daemons, waits until every
#                                  node is idle, writes the folder's path to
#                                  STATE. One node (the default): one slurmd
#                                  on this machine. NODES > 1: one slurmd
#                                  per node, each in network and UTS
#                                  namespaces of its own on a bridge
#                                  (slurm-nodes.sh), slurmctld on this
#                                  machine at the bridge's address
#   slurm-cluster.sh run STATE CMD...  runs CMD with SLURM_CONF pointing at
#                                  the configuration (and SLURM_FOLDER at the
#                                  folder)
#   slurm-cluster.sh stop STATE    stops exactly the daemons that start
#                                  started (by their recorded pids), removes
#                                  the namespaces, veth pairs and bridge it
#                                  made, and the folder
#
# A start that fails stops what it started and shows the daemons' logs.
set -eu

usage() {
  echo "usage: slurm-cluster.sh start STATE [NODES] | run STATE CMD... | stop STATE" >&2
  exit 2
}

[ $# -ge 2 ] || usage
action=$1
state=$2
shift 2
. "$(dirname "$0")/slurm-nodes.sh"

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

# slurm.conf for NODES nodes; more than one share this machine's cores.
write_conf() {
  folder=$1
  nodes=$2
  host=$(hostname -s)
  set -- $(free_ports)
  if [ "$nodes" -eq 1 ]; then
    controller=$host
    slurmd_files=
  else
    index=$(cat "$folder/index")
    controller="$host(10.213.$index.1)"
    slurmd_files=-%n
  fi
  cat >"$folder/slurm.conf" <<EOF
ClusterName=kavenortest
SlurmctldHost=$controller
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$folder/munge-socket/munge.sock
SlurmctldPort=$1
SlurmdPort=$2
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool${slurmd_files:+/%n}
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd$slurmd_files.pid
SlurmctldLogFile=$folder/log/slurmctld.log
SlurmdLogFile=$folder/log/slurmd$slurmd_files.log
TmpFS=$folder/tmp${slurmd_files:+/%n}
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
KillWait=30
EOF
  if [ "$nodes" -eq 1 ]; then
    echo "NodeName=$host CPUs=$(nproc --all) State=UNKNOWN" >>"$folder/slurm.conf"
  else
    cpus=$(($(nproc --all) / nodes))
    [ "$cpus" -ge 1 ] || cpus=1
    node_lines "$index" "$nodes" "$cpus" >>"$folder/slurm.conf"
  fi
  echo "PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP" >>"$folder/slurm.conf"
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

# Every one of the NODES nodes responds and is idle.
nodes_idle() {
  [ "$(sinfo --noheader --responding --Node -o '%t' 2>/dev/null | grep -cx idle)" -eq "$1" ]
}

start_slurm() {
  folder=$1
  nodes=$2
  SLURM_CONF=$folder/slurm.conf
  export SLURM_CONF
  slurmctld -D -f "$SLURM_CONF" >>"$folder/log/slurmctld.out" 2>&1 &
  echo $! >>"$folder/pids"
  if [ "$nodes" -eq 1 ]; then
    slurmd -D -f "$SLURM_CONF" >>"$folder/log/slurmd.out" 2>&1 &
    echo $! >>"$folder/pids"
  else
    start_node_daemons "$folder" "$nodes"
  fi
  wait_until 300 nodes_idle "$nodes"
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
    nodes=${1:-1}
    case $nodes in
      '' | *[!0-9]* | 0) usage ;;
    esac
    folder=$(mktemp -d "${TMPDIR:-/tmp}/kavenor-slurm.XXXXXX")
    chmod 755 "$folder"
    mkdir "$folder/state" "$folder/spool" "$folder/log" "$folder/jobs" "$folder/tmp"
    echo "$folder" >"$state"
    if ! { { [ "$nodes" -eq 1 ] || make_network "$folder" "$nodes"; } &&
      write_conf "$folder" "$nodes" && start_munge "$folder" &&
      start_slurm "$folder" "$nodes"; }; then
      echo "slurm-cluster.sh: the batch system did not start; its logs:" >&2
      tail -n 20 "$folder"/log/* >&2 || true
      stop_pids "$folder"
      remove_network "$folder"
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
    # What it cannot remove it names and fails, keeping the folder and
    # STATE for another stop.
    remove_network "$folder"
    rm -rf "$folder" "$state"
    ;;
  *) usage ;;
esac
