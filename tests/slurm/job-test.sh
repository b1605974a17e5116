#!/bin/sh
# The job scripts of examples/slurm run under the test batch system
# (slurm-cluster.sh) with `sbatch --wait`, each compared byte for byte with
# one process of the build without MPI run here on the same input; and jobs
# ended by the batch system's own SIGTERM (scancel, the time limit), which
# must leave whole records and blocks, the report in the job's standard
# error and the status 143 (the one process runs after them, on as much of
# the input as they reached).
#
#   job-test.sh CASE SOURCE_DIR PLAIN MPI W0D
# CASE: one_node, mpi, pipeline, scancel, mpi_scancel or time_limit, under
# the batch system of one node; mpi_three_nodes under the one of three
# (slurm-cluster.sh start STATE 3). PLAIN, MPI and W0D are the built
# kavenor, MPI kavenor and kavenor-w0d. SLURM_CONF must name the test batch
# system (slurm-cluster.sh run); KAVENOR_TEST_RANKS the ranks of an MPI
# job on one node (tests/slurm/CMakeLists.txt sets it).
set -eu
[ $# -eq 5 ] || { echo "usage: job-test.sh CASE SOURCE_DIR PLAIN MPI W0D" >&2; exit 2; }
ranks=${KAVENOR_TEST_RANKS:?KAVENOR_TEST_RANKS: the ranks of an MPI job on one node}
case_name=$1
source_dir=$2
plain=$3
mpi=$4
w0d=$5
examples=$source_dir/examples/slurm

work=$(mktemp -d "${TMPDIR:-/tmp}/kavenor-job.XXXXXX")
trap 'rm -rf "$work"' EXIT
job=$work/job
reference=$work/reference
mkdir "$job" "$reference"

fail() {
  echo "FAIL ($case_name): $*" >&2
  for f in "$job"/kavenor-*.err; do [ -f "$f" ] && { echo "--- $f" >&2; head -5 "$f" >&2; }; done
  exit 1
}

# The answers that the job scripts give, for the one process.
answers() { printf '%s\n%s\n%s\n%s\nresult.txt\n\n' "$1" "$2" "$3" "$4"; }

# Runs the one process in the reference folder.
one_process() {
  (cd "$reference" && answers "$@" | "$plain" >console 2>errors) ||
    fail "the one process ended with $? : $(head -1 "$reference/errors")"
}

# Submits a job from the job folder and waits for it; the status of sbatch
# is the job's.
submit() {
  status=0
  (cd "$job" && sbatch --quiet --wait "$@") || status=$?
}

# Submits a job from the job folder without waiting for it: its id goes to
# the file `id`, and the status of `sbatch --wait` to `status` when it ends.
submit_in_background() {
  (
    cd "$job"
    ended=0
    sbatch --parsable --wait "$@" >id || ended=$?
    echo $ended >status
  ) &
  waiter=$!
}

# Cancels the job that submit_in_background submitted, waits until it ended.
cancel_and_wait() {
  scancel "$(cat "$job/id")"
  wait "$waiter" || true
  status=$(cat "$job/status")
}

# The job's files are the one process's, console and reports included.
same_as_one_process() {
  for file in result.txt relat.txt "$@"; do
    cmp -s "$reference/$file" "$job/$file" || fail "$file differs from the one process's"
  done
  cmp -s "$reference/console" "$job"/kavenor-*.out || fail "the console differs"
  [ ! -s "$job"/kavenor-*.err ] || fail "the job's standard error is not empty"
  [ "$status" -eq 0 ] || fail "sbatch --wait ended with $status"
}

# The id of the job from its console's name.
job_id() {
  console=$(basename "$job"/kavenor-*.out)
  id=${console#kavenor-}
  echo "${id%.out}"
}

# ran_as NODES TASKS: the job ran as TASKS tasks on NODES nodes; the batch
# system keeps an ended job's record for MinJobAge (300 s).
ran_as() {
  id=$(job_id)
  record=$(scontrol --oneliner show job "$id")
  case $record in
    *" NumNodes=$1 "*" NumTasks=$2 "*) ;;
    *) fail "the job did not run as $2 tasks on $1 nodes: $record" ;;
  esac
  list=$(echo "$record" | sed -n 's/.* NodeList=\([^ ]*\) .*/\1/p')
  nodes=$(scontrol show hostnames "$list" | sort -u | wc -l)
  [ "$nodes" -eq "$1" ] || fail "the job's node list $list names $nodes nodes"
  echo "$case_name: job $id, $2 tasks on $list"
}

c80() { xz -dc "$source_dir/bench/data/C80.w0d.xz"; }

# c80_times COPIES FILE: the C80 set (31,924 isomers) COPIES times over in
# the graph file FILE: its first line once, then its blocks again and again.
c80_times() {
  c80 >"$2"
  tail -n +2 "$2" >"$2.blocks"
  copy=1
  while [ "$copy" -lt "$1" ]; do cat "$2.blocks" >>"$2"; copy=$((copy + 1)); done
  rm "$2.blocks"
}

# ended_by_sigterm TOTAL LISTING: a job of TOTAL isomers ended by SIGTERM:
# status 143, the termination report in its standard error, result.txt
# whole records that are the first ones of the one process's (of
# first_records when that is set), and with LISTING 1 isomat.txt whole
# blocks of the one process's, as many or one more; with LISTING 0 no
# isomat.txt. Two outcomes of the batch system's own are taken as they
# come, each only with its mark:
# - with `launcher_status` set, the status is srun's own; a cancelled srun
#   forces the end of its step ("srun: forcing job termination", with
#   SIGKILL) and then ended with 0 in about one run of five under load,
#   and once before rank 0 had written its report;
# - a job at its time limit (job state TIMEOUT, the report written) was
#   once given 0 by `sbatch --wait` on a loaded machine.
# The files are checked the same in every case.
ended_by_sigterm() {
  total=$1
  listed=$2
  err=$(cat "$job"/kavenor-*.err)
  forced=
  if [ -n "${launcher_status:-}" ]; then
    case $err in *"srun: forcing job termination"*) forced=1 ;; esac
  fi
  case $err in
    *process-TERMINATE*) ;;
    *) [ -n "$forced" ] && [ "$status" -eq 0 ] ||
         fail "no termination report in the job's standard error (status $status): $err" ;;
  esac
  if [ "$status" -ne 143 ]; then
    [ "$status" -eq 0 ] && { [ -n "${launcher_status:-}" ] || timed_out; } ||
      fail "sbatch --wait ended with $status, not 143"
  fi
  bytes=$(wc -c <"$job/result.txt")
  [ $((bytes % 38)) -eq 0 ] || fail "result.txt ends inside a record ($bytes bytes)"
  records=$((bytes / 38))
  [ "$records" -gt 0 ] && [ "$records" -lt "$total" ] || fail "$records records: not ended mid-run"
  cmp -s -n "$bytes" "${first_records:-$reference/result.txt}" "$job/result.txt" ||
    fail "result.txt is not the first records"
  if [ "$listed" -eq 0 ]; then
    [ ! -e "$job/isomat.txt" ] || fail "isomat.txt written though no listing was asked for"
    echo "$case_name: ended after $records of $total records, status $status"
    return
  fi
  listing=$(wc -c <"$job/isomat.txt")
  [ $((listing % 6605)) -eq 0 ] || fail "isomat.txt ends inside a block ($listing bytes)"
  blocks=$((listing / 6605))
  [ "$blocks" -eq "$records" ] || [ "$blocks" -eq $((records + 1)) ] ||
    fail "$blocks blocks for $records records"
  cmp -s -n "$listing" "$reference/isomat.txt" "$job/isomat.txt" || fail "isomat.txt is not the first blocks"
  echo "$case_name: ended after $records of $total records, $blocks whole blocks, status $status"
}

# one_process_after FILE SETS LISTING: after a job on the graph file FILE
# of SETS C80 sets (linked into the reference folder too), the one process
# on as many of its first sets as cover the job's whole records and one
# more (the listing may hold a block past the last record), with the
# listing when LISTING is 1. The records and blocks of a run do not depend
# on how many isomers it was told.
one_process_after() {
  sets=1
  [ ! -f "$job/result.txt" ] || sets=$(($(wc -c <"$job/result.txt") / 38 / 31924 + 1))
  [ "$sets" -le "$2" ] || sets=$2
  one_process "$1" 80 $((sets * 31924)) "$3"
}

# After a job on C80 sets one after another: as many records as the job's
# result.txt holds and one more, into first_records, from the one process's
# records of the first set. An isomer's record is its number (12
# characters) and its Fingerprint, which its graph block alone gives, so
# each later set's records are the first set's with the numbers counted on
# (as the one process gives them on three sets, byte for byte).
numbered_on() {
  first_records=$reference/first-records.txt
  wanted=0
  [ ! -f "$job/result.txt" ] || wanted=$(($(wc -c <"$job/result.txt") / 38 + 1))
  awk -v records="$wanted" -v set=31924 '
    { fingerprint[NR] = substr($0, 13) }
    END {
      if (NR != set) exit 1
      for (k = 1; k <= records; k++) printf "%12d%s\n", k, fingerprint[(k - 1) % set + 1]
    }' "$reference/result.txt" >"$first_records" ||
    fail "the one process wrote no whole set of records"
}

# True when the job (its id from its console's name) is in job state
# TIMEOUT; the batch system keeps an ended job's record for MinJobAge.
timed_out() {
  case $(scontrol --oneliner show job "$(job_id)") in
    *" JobState=TIMEOUT "*) return 0 ;;
  esac
  return 1
}

# Waits until result.txt of the job holds `records` records.
wait_for_records() {
  waited=0
  while [ ! -f "$job/result.txt" ] || [ "$(wc -c <"$job/result.txt")" -lt $(($1 * 38)) ]; do
    waited=$((waited + 1))
    [ $waited -le 1200 ] || fail "the job wrote no $1 records in 120 s"
    sleep 0.1
  done
}

case $case_name in
  one_node)
    cp "$source_dir/examples/C60.w0d" "$job"
    cp "$source_dir/examples/C60.w0d" "$reference"
    one_process C60.w0d 60 1812 1
    KAVENOR=$plain GRAPH=C60.w0d ATOMS=60 ISOMERS=1812 LISTING=1 submit "$examples/one-node.sbatch"
    same_as_one_process isomat.txt
    ;;
  mpi)
    cp "$source_dir/examples/C60.w0d" "$job"
    cp "$source_dir/examples/C60.w0d" "$reference"
    one_process C60.w0d 60 1812 1
    # The ranks on one node, with the overrides as README gives them: the
    # script shares the node's cores among them.
    KAVENOR=$mpi GRAPH=C60.w0d ATOMS=60 ISOMERS=1812 LISTING=1 \
      submit --nodes=1 --ntasks="$ranks" "$examples/mpi.sbatch"
    same_as_one_process isomat.txt
    ran_as 1 "$ranks"
    ;;
  mpi_three_nodes)
    cp "$source_dir/examples/C60.w0d" "$job"
    cp "$source_dir/examples/C60.w0d" "$reference"
    one_process C60.w0d 60 1812 1
    # The script as it is written, one rank per node on three nodes, each
    # rank with its node's cores; the ranks talk over TCP between the
    # nodes' network namespaces.
    KAVENOR=$mpi GRAPH=C60.w0d ATOMS=60 ISOMERS=1812 LISTING=1 submit "$examples/mpi.sbatch"
    same_as_one_process isomat.txt
    ran_as 3 3
    ;;
  pipeline)
    cp "$source_dir/tests/data/planar/C60.pc" "$job/C60.pc"
    "$w0d" -o "$reference/C60.w0d" "$source_dir/tests/data/planar/C60.pc" 2>/dev/null
    one_process C60.w0d 60 1812 0
    KAVENOR=$plain KAVENOR_W0D=$w0d PLANAR=C60.pc submit "$examples/pipeline.sbatch"
    cmp -s "$reference/C60.w0d" "$job/C60.w0d" || fail "the graph file differs"
    same_as_one_process
    ;;
  scancel)
    # Three C80 sets with the listing take about 12 s on one core (4 s a
    # set), so that the job is still running when it is cancelled, a few
    # seconds in.
    c80_times 3 "$job/C80x3.w0d"
    ln "$job/C80x3.w0d" "$reference"
    KAVENOR=$plain GRAPH=C80x3.w0d ATOMS=80 ISOMERS=95772 LISTING=1 \
      submit_in_background --cpus-per-task=1 "$source_dir/tests/slurm/one-core.sbatch"
    # First the progress line, asked for by SIGUSR1 to the job's program.
    wait_for_records 1000
    scancel --batch --signal=USR1 "$(cat "$job/id")"
    waited=0
    until grep -q 'isomers done' "$job"/kavenor-*.err 2>/dev/null; do
      waited=$((waited + 1))
      [ $waited -le 300 ] || fail "no progress line in the job's standard error"
      sleep 0.1
    done
    wait_for_records 2000
    cancel_and_wait
    one_process_after C80x3.w0d 3 1
    ended_by_sigterm 95772 1
    grep -q '^kavenor: [0-9]* of 95772 isomers done, ' "$job"/kavenor-*.err ||
      fail "the progress line is not in the job's standard error"
    ;;
  mpi_scancel)
    # The ranks on one node, each on every core (the test batch system
    # binds no task to cores): eight C80 sets (255,392 isomers) take about
    # 12 s with the listing (three took 5 s), and the job is cancelled a
    # second or two in.
    c80_times 8 "$job/C80x8.w0d"
    ln "$job/C80x8.w0d" "$reference"
    KAVENOR=$mpi GRAPH=C80x8.w0d ATOMS=80 ISOMERS=255392 LISTING=1 \
      submit_in_background --nodes=1 --ntasks="$ranks" --cpus-per-task=1 "$examples/mpi.sbatch"
    wait_for_records 10000
    cancel_and_wait
    one_process_after C80x8.w0d 8 1
    launcher_status=srun
    ended_by_sigterm 255392 1
    ;;
  time_limit)
    # The limit of one minute ends the job at the batch system's next check
    # of limits (every 30 s or so), 60 to about 100 s after it started.
    # Fifty-six C80 sets (1,787,744 isomers, 2.3 GB), the listing off, take
    # about 220 s on one core of this machine (4 s a set), so the job still
    # runs then on a machine 1.5 times as fast. The one process, run after the job,
    # computes the first set (told so, on the same file); the records of
    # the sets after it are numbered on from it. The listing under SIGTERM
    # is checked by the cancel cases.
    c80_times 56 "$job/C80x56.w0d"
    ln "$job/C80x56.w0d" "$reference"
    KAVENOR=$plain GRAPH=C80x56.w0d ATOMS=80 ISOMERS=1787744 LISTING=0 \
      submit --time=1 --cpus-per-task=1 "$source_dir/tests/slurm/one-core.sbatch"
    # How long the job ran until the limit ended it, for the margin.
    echo "time_limit: the job's $(scontrol --oneliner show job "$(job_id)" | grep -o 'RunTime=[^ ]*')"
    one_process C80x56.w0d 80 31924 0
    numbered_on
    ended_by_sigterm 1787744 0
    ;;
  *)
    echo "job-test.sh: no case $case_name" >&2
    exit 2
    ;;
esac
