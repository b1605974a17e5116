# Nodes of their own for slurm-cluster.sh (sourced by it): each slurmd in a
# network namespace with one end of a veth pair, whose other end is on a
# bridge that holds the host's address; each in a UTS namespace of its own
# too, with the node's name as its host name. A namespace has no route but
# its subnet's: it reaches the other nodes and the bridge's address alone.
#
# One instance claims an index N by creating the bridge kvbrN (creating an
# interface of a taken name fails, so two fixtures never share one) on a
# subnet 10.213.N.0/24 that no address or route of this machine is in. Its
# names all carry N:
#   bridge kvbrN (10.213.N.1), namespaces kavenor-N-nI, veth ends kvNhI on
#   the bridge and kvNvI in the namespace (10.213.N.(I+2)), node kvNnI.
# Every name goes into FOLDER/net as soon as it is made, so that
# remove_network removes exactly what was made, also after a start that
# failed half-way.

# The subnet 10.213.N.0/24 is free: no address in it, no route to it but
# the default one.
subnet_free() {
  [ -z "$(ip -4 -o addr show to "10.213.$1.0/24")" ] &&
    ! ip -4 route show to match "10.213.$1.1" | grep -qv '^default'
}

# Claims an index: tries the one derived from this shell's pid first, then
# the next ones. Prints it; fails when every index is taken. A name goes
# into FOLDER/net once it is made (a name that exists already is another's).
claim_index() {
  folder=$1
  first=$(($$ % 250))
  tried=0
  while [ $tried -lt 250 ]; do
    index=$(((first + tried) % 250 + 1))
    tried=$((tried + 1))
    subnet_free "$index" || continue
    if ip link add "kvbr$index" type bridge 2>/dev/null; then
      echo "bridge kvbr$index" >>"$folder/net"
      echo "$index"
      return 0
    fi
  done
  echo "slurm-nodes.sh: no free bridge index" >&2
  return 1
}

# Makes the bridge, and per node a namespace and a veth pair; writes the
# index to FOLDER/index. Fails at the first step that fails.
make_network() {
  folder=$1
  nodes=$2
  index=$(claim_index "$folder") || return 1
  echo "$index" >"$folder/index"
  ip addr add "10.213.$index.1/24" dev "kvbr$index" &&
    ip link set "kvbr$index" up || return 1
  i=0
  while [ $i -lt "$nodes" ]; do
    make_node_network "$folder" "$index" $i || return 1
    i=$((i + 1))
  done
}

# Node I's namespace, its veth pair (one end on the bridge) and address.
make_node_network() {
  folder=$1
  index=$2
  i=$3
  ns=kavenor-$index-n$i
  ip netns add "$ns" || return 1
  echo "netns $ns" >>"$folder/net"
  ip link add "kv${index}h$i" type veth peer name "kv${index}v$i" || return 1
  echo "link kv${index}h$i" >>"$folder/net"
  ip link set "kv${index}v$i" netns "$ns" &&
    ip link set "kv${index}h$i" master "kvbr$index" up &&
    ip -n "$ns" link set lo up &&
    ip -n "$ns" addr add "10.213.$index.$((i + 2))/24" dev "kv${index}v$i" &&
    ip -n "$ns" link set "kv${index}v$i" up
}

# The node lines of slurm.conf: one per node, at its namespace's address.
node_lines() {
  index=$1
  nodes=$2
  cpus=$3
  i=0
  while [ $i -lt "$nodes" ]; do
    echo "NodeName=kv${index}n$i NodeAddr=10.213.$index.$((i + 2)) CPUs=$cpus State=UNKNOWN"
    i=$((i + 1))
  done
}

# Starts one slurmd per node in its namespaces, the node's name as host
# name; their pids go to FOLDER/pids (nsenter, unshare and sh each exec the
# next, so the pid is slurmd's).
start_node_daemons() {
  folder=$1
  nodes=$2
  index=$(cat "$folder/index")
  i=0
  while [ $i -lt "$nodes" ]; do
    node=kv${index}n$i
    mkdir -p "$folder/spool/$node" "$folder/tmp/$node"
    nsenter --net="/run/netns/kavenor-$index-n$i" unshare --uts \
      sh -c 'hostname "$1" && exec slurmd -D -N "$1" -f "$2"' sh "$node" "$folder/slurm.conf" \
      >>"$folder/log/slurmd-$node.out" 2>&1 &
    echo $! >>"$folder/pids"
    i=$((i + 1))
  done
}

# Ends what is left in this instance's namespaces (job steps that outlived
# their slurmd), by pid: SIGKILL, then waits for them to go.
end_namespace_processes() {
  ns=$1
  pids=$(ip netns pids "$ns" 2>/dev/null) || return 0
  [ -n "$pids" ] || return 0
  for pid in $pids; do kill -KILL "$pid" 2>/dev/null || true; done
  waited=0
  while [ -n "$(ip netns pids "$ns" 2>/dev/null)" ] && [ $waited -lt 50 ]; do
    waited=$((waited + 1))
    sleep 0.1
  done
}

# Removes what FOLDER/net lists, namespaces first (their veth ends go with
# them, and the ends on the bridge with those), then what is left. Fails,
# naming it, when anything is still there afterwards.
remove_network() {
  folder=$1
  [ -f "$folder/net" ] || return 0
  while read -r kind name; do
    [ "$kind" = netns ] || continue
    end_namespace_processes "$name"
    ip netns delete "$name" 2>/dev/null || true
  done <"$folder/net"
  while read -r kind name; do
    case $kind in
      link | bridge) ! ip link show "$name" >/dev/null 2>&1 || ip link delete "$name" || true ;;
    esac
  done <"$folder/net"
  left=
  while read -r kind name; do
    case $kind in
      netns) [ ! -e "/run/netns/$name" ] || left="$left $name" ;;
      *) ! ip link show "$name" >/dev/null 2>&1 || left="$left $name" ;;
    esac
  done <"$folder/net"
  if [ -n "$left" ]; then
    echo "slurm-nodes.sh: still there after removal:$left" >&2
    return 1
  fi
  rm -f "$folder/net"
}
