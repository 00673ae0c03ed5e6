#!/usr/bin/env bash
# A private one-node Slurm cluster for the tests: slurmctld and slurmd on
# localhost with a munged of their own, all under one temporary folder.
#
#   one_node_cluster.sh run [SETTING...] -- COMMAND [ARG...]
#       start a cluster, run COMMAND with SLURM_CONF pointing at it, stop
#       the cluster (also when COMMAND fails or the script is killed) and
#       end with COMMAND's status
#   one_node_cluster.sh start DIR [SETTING...]   start one in the new DIR
#   one_node_cluster.sh stop DIR                 stop the one in DIR
#
# SETTINGs are extra slurm.conf lines ("MaxArraySize=10"). Needs root and
# Debian's slurm-wlm and munge; ends 77 (skipped) without them. Nothing
# outside DIR is read or written: the cluster has its own configuration,
# munge key and socket, ports, state and logs, and a system cluster on the
# same machine is left alone. Each daemon is stopped by the process id it
# wrote into DIR, after a check that the process is still the one started.
set -uo pipefail

die() { echo "one_node_cluster.sh: $*" >&2; exit 1; }

need_tools() {
  local t
  for t in munged mungekey slurmctld slurmd sbatch sinfo squeue scancel; do
    command -v "$t" >/dev/null || PATH=$PATH:/usr/sbin command -v "$t" >/dev/null || {
      echo "one_node_cluster.sh: $t is not installed (slurm-wlm, munge): skipped" >&2
      exit 77
    }
  done
  if [[ $(id -u) != 0 ]]; then
    echo "one_node_cluster.sh: the daemons run as root here: skipped" >&2
    exit 77
  fi
  id munge >/dev/null 2>&1 || die "no user 'munge' (is the munge package installed?)"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

write_conf() {
  local dir=$1; shift
  local s
  cat >"$dir/slurm.conf" <<EOF
ClusterName=kestrel-test
SlurmctldHost=localhost
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/socket
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MinJobAge=600
# More slots than cores: every task of a test array starts at once.
SlurmdParameters=config_overrides
NodeName=localhost CPUs=32 State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
  for s in "$@"; do echo "$s" >>"$dir/slurm.conf"; done
}

# The process in pid file $1, if it is still running with $2 on its command
# line (a pid file left behind may name a process started since).
daemon_pid() {
  local file=$1 mark=$2 pid
  [[ -s $file ]] || return 1
  pid=$(<"$file")
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$mark" || return 1
  echo "$pid"
}

stop_daemon() {
  local pid i
  pid=$(daemon_pid "$1" "$2") || return 0
  kill -TERM "$pid" 2>/dev/null
  for ((i = 0; i < 100; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
}

stop_cluster() {
  local dir=$1 i
  [[ -f $dir/slurm.conf ]] || return 0
  export SLURM_CONF=$dir/slurm.conf
  if daemon_pid "$dir/slurmctld.pid" "$SLURM_CONF" >/dev/null; then
    # Jobs first, so that no job step outlives the cluster.
    scancel --quiet --full --user=root 2>/dev/null
    for ((i = 0; i < 100; i++)); do
      [[ -z $(squeue -h -t RUNNING,COMPLETING,CONFIGURING -o %i 2>/dev/null) ]] && break
      sleep 0.1
    done
  fi
  stop_daemon "$dir/slurmd.pid" "$SLURM_CONF"
  stop_daemon "$dir/slurmctld.pid" "$SLURM_CONF"
  stop_daemon "$dir/munge/pid" "$dir/munge/socket"
  [[ -n ${KESTREL_SLURM_WATCHDOG:-} ]] || stop_daemon "$dir/watchdog.pid" "$dir/watchdog"
}

show_logs() {
  local f
  for f in "$1"/log/*.log "$1"/munge/log; do
    [[ -f $f ]] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
}

start_cluster() {
  local dir=$1; shift
  local i state
  need_tools
  mkdir "$dir" || die "cannot make $dir"
  dir=$(cd "$dir" && pwd)
  # munged runs as its own user and refuses folders others may write to.
  chmod 755 "$dir"
  mkdir -m 711 "$dir/munge" && mkdir "$dir/state" "$dir/spool" "$dir/log" || die "cannot fill $dir"
  mungekey --create --keyfile="$dir/munge/key" >/dev/null 2>&1 || die "mungekey failed"
  chmod 400 "$dir/munge/key"
  chown -R munge:munge "$dir/munge"
  write_conf "$dir" "$@"
  export SLURM_CONF=$dir/slurm.conf

  runuser -u munge -- munged --socket="$dir/munge/socket" --key-file="$dir/munge/key" \
    --pid-file="$dir/munge/pid" --log-file="$dir/munge/log" --seed-file="$dir/munge/seed" \
    || { show_logs "$dir"; die "munged did not start"; }
  slurmctld -f "$SLURM_CONF" -c \
    || { show_logs "$dir"; stop_cluster "$dir"; die "slurmctld did not start"; }
  slurmd -f "$SLURM_CONF" -N localhost \
    || { show_logs "$dir"; stop_cluster "$dir"; die "slurmd did not start"; }
  for ((i = 0; i < 300; i++)); do
    state=$(sinfo -h -n localhost -o %T 2>/dev/null)
    [[ $state == idle ]] && return 0
    sleep 0.1
  done
  show_logs "$dir"
  stop_cluster "$dir"
  die "the node did not become idle (state: ${state:-none})"
}

# Stops the cluster and removes $3 when the process $2 has ended, however it
# ended: a test killed at its time limit leaves no daemon behind. Started in
# a session of its own, so that a signal to the test's process group does
# not reach it.
start_watchdog() {
  local dir=$1 owner=$2 base=$3 i
  KESTREL_SLURM_WATCHDOG=1 setsid bash -c '
    echo $$ >"$1/watchdog.pid"
    while kill -0 "$2" 2>/dev/null; do sleep 1; done
    "$3" stop "$1"
    rm -rf "$4"' "$dir/watchdog" "$dir" "$owner" "$(readlink -f "$0")" "$base" \
    </dev/null >/dev/null 2>&1 &
  for ((i = 0; i < 50; i++)); do [[ -s $dir/watchdog.pid ]] && return; sleep 0.1; done
}

run_with_cluster() {
  local settings=()
  while (($#)) && [[ $1 != -- ]]; do settings+=("$1"); shift; done
  [[ ${1:-} == -- ]] || die "usage: one_node_cluster.sh run [SETTING...] -- COMMAND [ARG...]"
  shift
  (($#)) || die "no command"
  need_tools
  # Globals: the trap runs after this function has returned.
  cluster_base=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-slurm.XXXXXX") || die "no temporary folder"
  chmod 755 "$cluster_base"
  cluster_dir=$cluster_base/cluster
  trap 'stop_cluster "$cluster_dir"; rm -rf "$cluster_base"' EXIT
  trap 'exit 130' INT TERM HUP
  (start_cluster "$cluster_dir" "${settings[@]}") || exit 1
  start_watchdog "$cluster_dir" $$ "$cluster_base"
  SLURM_CONF=$cluster_dir/slurm.conf "$@"
}

case ${1:-} in
  run) shift; run_with_cluster "$@" ;;
  start) [[ $# -ge 2 ]] || die "usage: one_node_cluster.sh start DIR [SETTING...]"
         shift; start_cluster "$@" && echo "export SLURM_CONF=$(cd "$1" && pwd)/slurm.conf" ;;
  stop) [[ $# -eq 2 ]] || die "usage: one_node_cluster.sh stop DIR"
        stop_cluster "$2" ;;
  *) die "usage: one_node_cluster.sh run [SETTING...] -- COMMAND [ARG...] | start DIR [SETTING...] | stop DIR" ;;
esac
