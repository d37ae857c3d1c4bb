#!/usr/bin/env bash
# Cross-builds, once, what the Windows program needs and Debian does not ship for Windows:
# x264, LAME, zimg and a static ffmpeg.exe (with ffprobe.exe for the tests), and Qt's base modules as
# DLLs, with the SQLite driver for the queue's journal. Everything lands in the cache folder ($ORX_WIN_CACHE, default ~/.cache/orx-windows);
# each finished step leaves a stamp there, so a later run skips it and a broken one resumes.
# FFmpeg keeps lavfi, the test sources the tests make their media with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${ORX_WIN_CACHE:-$HOME/.cache/orx-windows}
jobs=${ORX_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
prefix=$cache/prefix  # static x264, LAME and FFmpeg
qt=$cache/qt          # Qt for Windows
mkdir -p "$cache/src" "$cache/build" "$cache/stamps"

done_step() { [ -e "$cache/stamps/$1" ]; }
mark() { touch "$cache/stamps/$1"; }
say() { echo "== $(date +%H:%M:%S) $*"; }

# The sources, patched as Debian ships them.
fetch() {  # fetch PACKAGE: unpacks the source package into src/PACKAGE-*
    local pkg=$1
    done_step "src-$pkg" && return
    say "fetching the source of $pkg"
    (cd "$cache/src" && rm -rf "$pkg"-* "$pkg"_* && apt-get source -qq "$pkg" >/dev/null)
    mark "src-$pkg"
}
srcdir() { find "$cache/src" -maxdepth 1 -type d -name "$1-*" | head -1; }

for pkg in x264 lame zimg ffmpeg qt6-base sqlite3; do fetch "$pkg"; done

export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=

if ! done_step x264; then
    say "building x264"
    b=$cache/build/x264 && rm -rf "$b" && cp -r "$(srcdir x264)" "$b"
    (cd "$b" && ./configure --host=$host --cross-prefix=$host- --prefix="$prefix" \
        --enable-static --disable-cli --disable-opencl >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
    mark x264
fi

if ! done_step lame; then
    say "building LAME"
    b=$cache/build/lame && rm -rf "$b" && cp -r "$(srcdir lame)" "$b"
    (cd "$b" && ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared \
        --disable-frontend --disable-gtktest >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
    mark lame
fi

# zimg gives FFmpeg its zscale filter, which tone-maps HDR video down to what every screen shows.
if ! done_step zimg; then
    say "building zimg"
    b=$cache/build/zimg && rm -rf "$b" && cp -r "$(srcdir zimg)" "$b"
    (cd "$b" && autoreconf -fi >/dev/null 2>&1 &&
        ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
    mark zimg
fi

# The stamp names the last library added, so that a cache built before it builds FFmpeg again.
# zlib brings PNG (the cover pictures of many songs, read and written), zlib-compressed Matroska
# tracks and compressed QuickTime headers; Debian's MinGW zlib is linked in statically.
if ! done_step ffmpeg-zlib; then
    say "building FFmpeg"
    b=$cache/build/ffmpeg && rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$(srcdir ffmpeg)/configure" --prefix="$prefix" --target-os=mingw32 \
        --arch=x86_64 --cross-prefix=$host- --pkg-config=pkg-config \
        --pkg-config-flags=--static --extra-cflags="-I$prefix/include" \
        --extra-ldflags="-L$prefix/lib -static" --enable-static --disable-shared \
        --enable-gpl --enable-libx264 --enable-libmp3lame --enable-libzimg --enable-zlib \
        --disable-autodetect \
        --enable-w32threads --disable-ffplay --disable-doc --disable-debug --disable-network \
        --disable-devices --enable-indev=lavfi --disable-hwaccels >/dev/null &&
        make -j"$jobs" >/dev/null && make install >/dev/null)
    mark ffmpeg-zlib
fi

# Debian's Qt source leaves out the SQLite that Qt builds into its driver; SQLite's single-file
# form, made from Debian's own SQLite source (which needs tclsh and the build machine's compiler
# for that), takes its place, so that qsqlite.dll carries its SQLite as Qt's own builds do.
if ! done_step qt-sqlite-source; then
    say "making SQLite's single source file for Qt"
    b=$cache/build/sqlite && rm -rf "$b" && mkdir -p "$b"
    (cd "$b" && "$(srcdir sqlite3)/configure" >/dev/null && make sqlite3.c >/dev/null)
    mkdir -p "$(srcdir qt6-base)/src/3rdparty/sqlite"
    cp "$b/sqlite3.c" "$b/sqlite3.h" "$(srcdir qt6-base)/src/3rdparty/sqlite/"
    mark qt-sqlite-source
fi

# Its stamp names the modules added (Network, for the hand-over between program starts; Sql with
# its own SQLite, for the queue's journal), so that a cache built without them is built again, in
# the same folder. What the program never loads is left out, for a shorter build: the JPEG and GIF
# image plugins (its only image is an icon). The Direct2D platform stays: Qt 6.4 builds its
# DirectWrite font database (colour emoji) only with it, and the windows platform needs that.
if ! done_step qt-network-sql; then
    say "building Qt"
    # Qt is by far the longest step: an interrupted build resumes where it stopped (Ninja
    # rebuilds whatever it had not recorded as done), so its folder is kept.
    b=$cache/build/qt
    cmake -S "$(srcdir qt6-base)" -B "$b" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF \
        -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
        -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
        -DFEATURE_network=ON -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DINPUT_openssl=no \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF >/dev/null
    cmake --build "$b" --parallel "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
    mark qt-network-sql
fi
say "dependencies ready in $cache"
