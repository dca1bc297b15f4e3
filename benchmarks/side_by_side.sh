# Sourced by the side-by-side benchmarks: side_by_side RUNS OURS THEIRS NAME runs the two commands
# (shell functions or programs, output discarded) alternately RUNS times as whole processes and
# prints each run and the median ratio of our time to theirs. A command that fails ends the
# comparison: its time would measure nothing.
seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null || { echo "side_by_side: $* failed" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

side_by_side() {
  runs=$1 ours_cmd=$2 theirs_cmd=$3 name=$4
  ratios=""
  for i in $(seq "$runs"); do
    ours=$(seconds "$ours_cmd")
    theirs=$(seconds "$theirs_cmd")
    ratio=$(echo "$ours / $theirs" | bc -l)
    printf 'run %d: ours %.3f s, %s %.3f s, ratio %.2f\n' "$i" "$ours" "$name" "$theirs" "$ratio"
    ratios="$ratios $ratio"
  done
  median=$(printf '%s\n' $ratios | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  printf 'median ratio (ours / %s): %.2f\n' "$name" "$median"
}
