#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop sees of it: the files in
# their places, a valid desktop entry naming the document types of Info.json, the icons, and the
# installed program starting, opening an image, handing a later start over to itself and ending.
#   install_test.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3

scratch=$(mktemp -d)
running=
cleanup() {
    [[ -n $running ]] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

app=$prefix/bin/tandrel-nimbra
entry=$prefix/share/applications/org.tandrel.nimbra.desktop
icons=$prefix/share/icons/hicolor
for file in bin/tandrel-nimbra bin/nimbra share/applications/org.tandrel.nimbra.desktop \
    share/metainfo/org.tandrel.nimbra.metainfo.xml \
    share/icons/hicolor/scalable/apps/org.tandrel.nimbra.svg; do
    [[ -e $prefix/$file ]] || fail "$file is not installed"
done
[[ -x $app && -x $prefix/bin/nimbra ]] || fail "the programs are not executable"

# Each PNG must be as large as the folder it lies in says: width and height of the IHDR chunk.
for size in 48 128 256; do
    png=$icons/${size}x${size}/apps/org.tandrel.nimbra.png
    if [[ ! -f $png ]]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    read -r -a header < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3]))
    height=$(((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7]))
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
done
grep -q '<svg' "$icons/scalable/apps/org.tandrel.nimbra.svg" || fail "the scalable icon is no SVG"

if command -v desktop-file-validate >/dev/null; then
    # Hints are advice (three main categories are wanted here); errors and warnings are not.
    report=$(desktop-file-validate "$entry" 2>&1 | grep -v ': hint: ' || true)
    [[ -z $report ]] || fail "desktop-file-validate: $report"
else
    echo "desktop-file-validate is missing (desktop-file-utils): the entry is not validated" >&2
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.tandrel.nimbra.metainfo.xml" \
        >/dev/null 2>&1 || fail "appstreamcli rejects the metainfo file"
fi

# The entry opens exactly the document types the program declares.
declared=$(grep -o '"MimeTypes": *\[[^]]*\]' "$source/resources/Info.json" |
    grep -o '"[a-z]*/[^"]*"' | tr -d '"' | sort -u)
offered=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort -u)
[[ -n $declared && $declared == "$offered" ]] ||
    fail "MimeType= of the desktop entry ($(echo $offered)) is not Info.json's ($(echo $declared))"
grep -qx 'Exec=tandrel-nimbra %F' "$entry" || fail "the entry does not start tandrel-nimbra %F"
grep -qx 'Icon=org.tandrel.nimbra' "$entry" || fail "the entry names another icon"

# The installed program runs in a home of its own, and finds its resources wherever it lies.
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config XDG_RUNTIME_DIR=$scratch/run
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
unset NIMBRA_NEW_INSTANCE LANGUAGE
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

image=$source/resources/samples/cells.tif
if [[ ! -f $image ]]; then
    # A 2 x 2 RGB TIFF, uncompressed: header, ten directory entries, bits per sample, pixels.
    image=$scratch/cells.tif
    {
        printf 'II*\0\010\0\0\0'
        printf '\012\0'
        printf '\0\001\003\0\001\0\0\0\002\0\0\0'     # width 2
        printf '\001\001\003\0\001\0\0\0\002\0\0\0'   # height 2
        printf '\002\001\003\0\003\0\0\0\206\0\0\0'   # bits per sample at 134
        printf '\003\001\003\0\001\0\0\0\001\0\0\0'   # no compression
        printf '\006\001\003\0\001\0\0\0\002\0\0\0'   # RGB
        printf '\021\001\004\0\001\0\0\0\214\0\0\0'   # pixels at 140
        printf '\025\001\003\0\001\0\0\0\003\0\0\0'   # 3 samples per pixel
        printf '\026\001\003\0\001\0\0\0\002\0\0\0'   # 2 rows per strip
        printf '\027\001\004\0\001\0\0\0\014\0\0\0'   # 12 bytes of pixels
        printf '\034\001\003\0\001\0\0\0\001\0\0\0'   # meshed
        printf '\0\0\0\0'
        printf '\010\0\010\0\010\0'
        printf '\377\0\0\0\377\0\0\0\377\377\377\0'
    } >"$image"
fi

# Messages of the offscreen platform about what it cannot do; anything else on stderr is ours.
harmless='^This plugin does not support '
ours() { grep -v -E "$harmless" "$1" || true; }

"$app" --version >"$scratch/version" 2>"$scratch/err" || fail "--version failed"
grep -qx 'Tandrel Nimbra [0-9][0-9.]*' "$scratch/version" ||
    fail "--version printed: $(cat "$scratch/version")"

status=0
timeout 60 "$app" --quit-after-open "$image" >"$scratch/out" 2>"$scratch/err" || status=$?
[[ $status == 0 ]] || fail "the program ended with $status on $image"
[[ -z $(ours "$scratch/err") ]] || fail "the program wrote to stderr: $(ours "$scratch/err")"

# A later start hands its file to the running window and ends at once.
"$app" 2>"$scratch/first.err" &
running=$!
socket=$XDG_RUNTIME_DIR/org.tandrel.nimbra.socket
for _ in $(seq 200); do
    [[ -S $socket ]] && break
    kill -0 "$running" 2>/dev/null || break
    sleep 0.05
done
if [[ -S $socket ]]; then
    status=0
    timeout 20 "$app" "$image" >"$scratch/second.out" 2>"$scratch/second.err" || status=$?
    [[ $status == 0 ]] || fail "the second start ended with $status instead of handing over"
    [[ -z $(ours "$scratch/second.err") ]] ||
        fail "the second start wrote to stderr: $(ours "$scratch/second.err")"
    kill -0 "$running" 2>/dev/null || fail "the running window ended when a file was handed over"
else
    fail "the first start did not listen: $(cat "$scratch/first.err")"
fi
kill "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true
running=

[[ $failures == 0 ]] && echo "install test passed"
exit $((failures > 0))
