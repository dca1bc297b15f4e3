#!/bin/bash
# 100,000 WM_USER + 1 messages sent to a skinned form with its skin provider beside the same
# messages sent to the form without one, under Wine: whole processes, alternately; prints the
# median ratio. With KIND refresh: COUNT skin refreshes of the shown skinned form (the register's
# TForm4 size) beside COUNT full redraws of the form without a provider. With KIND ncpaint: COUNT
# WM_NCPAINT to a shown 800 x 600 skinned form beside the same to the form without a provider
# (2,000 is the count to compare). With KIND image: COUNT pictures of a shown 800 x 600 skinned
# form with 40 controls (MakeFormImage) beside COUNT PrintWindow of it (200 is the count to compare).
# Usage: benchmarks/provider_message_benchmark.sh WIN_BUILD_DIR [COUNT] [RUNS] [message|refresh|ncpaint|image]
set -eu
build=$(cd "$1" && pwd)
count=${2:-100000}
runs=${3:-7}
kind=${4:-message}
bench=$build/benchmarks/provider_message_benchmark.exe
skins=$(winepath -w "$build/skins" 2>/dev/null || echo "Z:${build//\//\\}\\skins")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tools/wine-env"
trap wine_env_stop EXIT
wine_env_start force-virtual-display

case $kind in
  refresh) modes=(refresh redraw) ;;
  ncpaint) modes=(ncpaint ncplain) ;;
  image) modes=(image print) ;;
  *) modes=(provider plain) ;;
esac
ours() { wine "$bench" "${modes[0]}" "$skins" "$count"; }
theirs() { wine "$bench" "${modes[1]}" "$skins" "$count"; }

. "$here/side_by_side.sh"
reference="the form without a provider"
[ "$kind" = image ] && reference="PrintWindow"
side_by_side "$runs" ours theirs "$reference"
