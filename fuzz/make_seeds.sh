#!/usr/bin/env bash
# Makes the fuzzers' seed corpus under fuzz/corpus/<target>/ from real FFmpeg output of small
# generated media, real hand-over messages and command lines. The seeds are kept in the project
# (the normal build's test runs them); run this again to make them anew.
#   fuzz/make_seeds.sh [FFMPEG]
set -euo pipefail
cd "$(dirname "$0")"
ffmpeg=${1:-ffmpeg}
corpus=$PWD/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$corpus"/{probe,progress,hand_over,command_line,output_names}

ff() { "$ffmpeg" -nostdin -v error -y "$@"; }
# What the probe reads: `ffmpeg -i FILE`'s standard error (tests/data/probe has more).
probe() { (cd "$work" && "$ffmpeg" -nostdin -i "$1" 2>&1 >/dev/null || true); }

# A title tag that reads like a stream and a duration, over a film of another length.
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=2 -f lavfi -i sine=duration=2 \
   -c:v libx264 -c:a aac -metadata title='Stream #0:5: Video: h264 Duration: 00:00:01.00' \
   "$work/titled.mkv"
probe titled.mkv >"$corpus/probe/titled_mkv.txt"
ff -f lavfi -i sine=frequency=440:duration=1 -ac 2 "$work/tone.wav"
probe tone.wav >"$corpus/probe/tone_wav.txt"
# A transport stream whose two services share their sound: FFmpeg lists it under each.
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -f lavfi -i sine=duration=1 \
   -f lavfi -i testsrc2=size=64x48:rate=10:duration=1 -map 0 -map 1 -map 2 -c:v libx264 -c:a mp2 \
   -program title=One:st=0:st=1 -program title=Two:st=2:st=1 "$work/services.ts"
probe services.ts >"$corpus/probe/services_ts.txt"
# A file FFmpeg cannot open, and a name with a line feed in it.
head -c 3000 "$work/titled.mkv" | tail -c 1000 >"$work/broken.mkv"
probe broken.mkv >"$corpus/probe/broken_mkv.txt"
cp "$work/tone.wav" "$work/two"$'\n'"lines.wav"
probe "two"$'\n'"lines.wav" >"$corpus/probe/newline_name.txt"

# One probe of several files: their paths separated by unit separators (0x1f), a NUL, then
# `ffmpeg -i A -i B …`'s standard error.
mkdir -p "$corpus/probe_batch"
batch() {  # batch SEED FILE…
    local seed=$1 paths=() args=()
    shift
    for f in "$@"; do paths+=("$work/$f") && args+=(-i "$work/$f"); done
    { (IFS=$'\x1f' && printf '%s' "${paths[*]}"); printf '\0'
      "$ffmpeg" -nostdin "${args[@]}" 2>&1 >/dev/null || true; } >"$corpus/probe_batch/$seed.txt"
}
batch listed tone.wav titled.mkv services.ts
batch broken_between tone.wav broken.mkv tone.wav
batch missing_last tone.wav missing.wav
batch newline_name "two"$'\n'"lines.wav" tone.wav

# The progress reader's seeds: a chunking byte, then a conversion's standard error with its
# carriage-return progress lines.
{ printf 'A'; "$ffmpeg" -nostdin -hide_banner -y -f lavfi -i testsrc=size=64x48:rate=25:duration=3 \
    -f lavfi -i sine=duration=3 -c:v libx264 -c:a aac -stats "$work/out.mp4" 2>&1 >/dev/null; } \
    >"$corpus/progress/conversion.txt"
{ printf '\x07'; "$ffmpeg" -nostdin -hide_banner -y -f lavfi -i sine=duration=2 -c:a libmp3lame \
    -stats "$work/out.mp3" 2>&1 >/dev/null; } >"$corpus/progress/mp3.txt"

# Hand-over messages as a second start sends them: none, one path, and several; and as a start
# with --to or --beside sends them (version 2): its own target and when its process was made.
python3 - "$corpus/hand_over" <<'PY'
import struct, sys
def message(paths, target=None):
    body = struct.pack('>I', len(paths))
    for p in paths:
        b = p.encode('utf-8')
        body += struct.pack('>I', len(b)) + b
    if target is None:
        return b'ORXH' + struct.pack('>II', 1, len(body)) + body
    fmt, beside, started = target
    body += struct.pack('>I', len(fmt)) + fmt.encode('ascii')
    body += struct.pack('>IQ', beside, started)
    return b'ORXH' + struct.pack('>II', 2, len(body)) + body
seeds = {
    'none': ([], None),
    'one': (['/home/user/Videos/clip.mkv'], None),
    'several': (['/home/user/Music/01 Intro.flac', '/tmp/ünïcödé 🎬.mp4', '/srv/a b/c\nd.avi'],
                None),
    'to_mp3': (['/home/user/Music/01 Intro.flac'], ('mp3', 0, 8123456789)),
    'beside': (['/home/user/Videos/clip.mkv', '/srv/a b/c.avi'], ('', 1, 31000000000)),
    'to_mkv_beside': (['/tmp/ünïcödé 🎬.mp4'], ('mkv', 1, 2**64 - 1)),
    'window_only': ([], ('wav', 0, 0)),
}
for name, (paths, target) in seeds.items():
    open(f'{sys.argv[1]}/{name}.bin', 'wb').write(message(paths, target))
PY

# Command lines, their arguments separated by NUL bytes, the program first.
args() { printf '%s\0' "$@" | head -c -1; }
args orx-convert --to mp4 --jobs 4 --shard 3/8 --json -o /out clip.mkv - >"$corpus/command_line/convert.bin"
args /usr/bin/orx-convert -t mp3 -q -0 --output=out -j2 -- -dash.flac >"$corpus/command_line/short.bin"
args converter --jobs 3 --language de a.mkv b.avi >"$corpus/command_line/window.bin"
args orx-converter -j 17 --language xx --shard 9/8 >"$corpus/command_line/bad.bin"
args converter --help >"$corpus/command_line/help.bin"

# Input names.
printf 'clip.mkv' >"$corpus/output_names/plain.txt"
printf '.hidden.avi' >"$corpus/output_names/hidden.txt"
printf '...' >"$corpus/output_names/dots.txt"
printf 'a.b.c.ts' >"$corpus/output_names/points.txt"
printf 'sub/dir/song.flac' >"$corpus/output_names/folders.txt"
printf '%s.ts' "$(printf 'x%.0s' $(seq 252))" >"$corpus/output_names/full.txt"
printf '%s.mkv' "$(printf '\xf0\x9f\x8e\xac%.0s' $(seq 70))" >"$corpus/output_names/emoji.txt"
printf 'caf\xe9 latin1.mp3' >"$corpus/output_names/latin1.txt"
