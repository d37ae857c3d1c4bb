#!/usr/bin/env bash
# A music library converted as people convert theirs: FILES one-second flac songs in 100 album
# folders (Artist NN/Album NN/NNN Title.flac), to mp3.
#   run     orx-convert --to mp3 --jobs 2 over the library's folder;
#   alone   FFmpeg alone, two at a time (xargs -P2), with the same conversions' argument lists,
#           into the same tree: the least the library can cost;
#   again   orx-convert --skip-existing over the converted library: nothing is new.
# Prints the wall times and run / alone, and a probe's CPU a file in batches of 16 and of 64.
#   bench/bench_library.sh [FILES (10000)] [BUILD FOLDER (build-rel)]
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-10000}
build=${2:-build-rel}
convert=$PWD/$build/bin/orx-convert
ffmpeg=$(dirname "$convert")/ffmpeg
[ -x "$convert" ] || { echo "no $convert: build it first (cmake --build $build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lib=$work/Music

# Ten distinct songs, copied under every name: what is measured is the conversions, not making
# the library.
for i in $(seq 0 9); do
    "$ffmpeg" -nostdin -v error -f lavfi -i "sine=frequency=$((300 + 40 * i)):duration=1" \
        -metadata title="Song $i" -metadata artist="Artist" -c:a flac "$work/seed$i.flac"
done
per_album=$(( (files + 99) / 100 ))
made=0
for album in $(seq 0 99); do
    dir=$(printf '%s/Artist %02d/Album %02d' "$lib" $((album / 10)) $((album % 10)))
    mkdir -p "$dir"
    for song in $(seq 1 "$per_album"); do
        [ "$made" -lt "$files" ] || break
        cp "$work/seed$((made % 10)).flac" "$(printf '%s/%03d Title.flac' "$dir" "$song")"
        made=$((made + 1))
    done
done
echo "library: $made flac files of 1 s in 100 albums"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { print b - a }'; }

out=$work/run
mkdir -p "$out"
t0=$(now)
"$convert" --to mp3 --jobs 2 --quiet --output "$out" "$lib" >/dev/null
t1=$(now)
run=$(seconds "$t0" "$t1")
converted=$(find "$out" -name '*.mp3' | wc -l)

# The same conversions: the base command of an mp3, the format named, into the same tree.
alone_out=$work/alone
(cd "$lib/.." && find Music -name '*.flac' -print0) >"$work/list"
(cd "$lib/.." && xargs -0 -n1 dirname <"$work/list" | sort -u | sed "s|^|$alone_out/|" |
    tr '\n' '\0' | xargs -0 mkdir -p)
t0=$(now)
(cd "$lib/.." && xargs -0 -P2 -I{} "$ffmpeg" -nostdin -v error -y -i {} -vn -c:a libmp3lame \
    -f mp3 "$alone_out/{}.mp3" <"$work/list")
t1=$(now)
alone=$(seconds "$t0" "$t1")

t0=$(now)
skipped=$("$convert" --to mp3 --jobs 2 --skip-existing --output "$out" "$lib" | grep -c '^skipped' ||
    true)
t1=$(now)
again=$(seconds "$t0" "$t1")

# What a probe costs a file: FFmpeg's CPU (user and system) for one probe of 16 and of 64 of the
# library's files, as the run gives them (a "-i" each), over their number; the best of three.
probe_cpu() {
    local count=$1 best="" args=() f i
    while IFS= read -r -d '' f; do
        args+=(-i "$lib/../$f")
        [ ${#args[@]} -lt $((2 * count)) ] || break
    done <"$work/list"
    for i in 1 2 3; do
        { TIMEFORMAT='%U %S'; time "$ffmpeg" -nostdin "${args[@]}" >/dev/null 2>&1; } \
            2>"$work/time" || true
        best=$(awk -v best="$best" -v n="$count" '{ t = ($1 + $2) * 1000 / n }
            END { print (best == "" || t < best) ? t : best }' "$work/time")
    done
    echo "$best"
}
probe16=$(probe_cpu 16)
probe64=$(probe_cpu 64)

printf 'run   (orx-convert --jobs 2)     %8.2f s, %d converted\n' "$run" "$converted"
printf 'alone (FFmpeg, xargs -P2)        %8.2f s\n' "$alone"
printf 'run / alone                      %8.3f (goal <= 1.04)\n' "$(awk -v a="$run" -v b="$alone" 'BEGIN { print a / b }')"
printf 'again (--skip-existing)          %8.2f s, %d skipped (goal < 2 s)\n' "$again" "$skipped"
printf 'probe CPU a file, 16 a probe     %8.1f ms\n' "$probe16"
printf 'probe CPU a file, 64 a probe     %8.1f ms (the run'"'"'s batch)\n' "$probe64"
