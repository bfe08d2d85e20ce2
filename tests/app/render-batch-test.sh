#!/bin/bash
# The batch render (--render INPUT... --output-dir DIR) run as a user runs it.
# Usage: render-batch-test.sh PROGRAM CASE
set -u
program=$1
case_name=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/render-batch-$case_name.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
cd "$work" || exit 1

fail() { echo "FAIL ($case_name): $*"; [ -f log ] && sed 's/^/  | /' log; exit 1; }

# photo FILE [COLOURS] [SIZE]: a small gradient photo in the format of its extension.
photo() {
    mkdir -p "$(dirname "$1")"
    convert -size "${3:-64x48}" "gradient:${2:-orange-navy}" "$1" || fail "cannot make $1"
}

# batch ARGS...: the batch; status in $status, stderr in log.
batch() {
    "$program" --render "$@" 2>log
    status=$?
}

expect_status() { [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"; }
expect_files() { # expect_files DIR NAME... : exactly these files (relative paths, hidden ones too)
    local dir=$1; shift
    local got want
    got=$(cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    want=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$got" = "$want" ] || fail "files in $dir: [$got], expected [$want]"
}
expect_log() { grep -qF -- "$1" log || fail "no \"$1\" in the messages"; }
summary() { grep -o 'done [0-9]*, skipped [0-9]*, failed [0-9]*' log | tail -1; }
expect_summary() { [ "$(summary)" = "$1" ] || fail "summary \"$(summary)\", expected \"$1\""; }
decodes() { for f in "$@"; do identify "$f" >/dev/null 2>&1 || fail "$f is no whole picture"; done; }

three_photos() {
    photo in/a.png red-blue
    photo in/b.png green-yellow
    photo in/c.png white-black
}

case $case_name in
damaged)
    photo in/a.jpg
    { printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00'; head -c 4000 /dev/urandom; } >in/b.jpg
    photo in/c.jpg
    echo "not a photo" >in/notes.txt
    batch in --output-dir out
    expect_status 5
    expect_files out a.jpg c.jpg
    decodes out/a.jpg out/c.jpg
    expect_log "failed $work/in/b.jpg"
    expect_summary "done 2, skipped 0, failed 1"
    ;;
rerun)
    three_photos
    batch in --output-dir out
    expect_status 0
    expect_summary "done 3, skipped 0, failed 0"
    before=$(stat -c '%n %Y.%y' out/*)
    batch in --output-dir out
    expect_status 0
    expect_summary "done 0, skipped 3, failed 0"
    [ "$before" = "$(stat -c '%n %Y.%y' out/*)" ] || fail "a skipped output was touched"
    # A photo changed after its output is rendered again.
    sleep 0.05; photo in/b.png blue-red
    batch in --output-dir out
    expect_summary "done 1, skipped 2, failed 0"
    ;;
overwrite)
    three_photos
    batch in --output-dir out
    batch in --output-dir out --overwrite
    expect_status 0
    expect_summary "done 3, skipped 0, failed 0"
    expect_files out a.png b.png c.png
    ;;
same-folder)
    three_photos
    sums=$(md5sum in/*)
    batch in --output-dir in
    expect_status 3
    expect_log "would replace the photo itself"
    [ "$sums" = "$(md5sum in/a.png in/b.png in/c.png)" ] || fail "a photo was changed"
    batch in --output-dir in --suffix -art
    expect_status 0
    expect_files in a.png b.png c.png a-art.png b-art.png c-art.png
    [ "$sums" = "$(md5sum in/a.png in/b.png in/c.png)" ] || fail "a photo was changed"
    # The outputs are not taken for photos on the next run.
    batch in --output-dir in --suffix -art
    expect_summary "done 0, skipped 3, failed 0"
    expect_files in a.png b.png c.png a-art.png b-art.png c-art.png
    # Named one by one, a photo that is another one's output is refused too.
    batch in/a.png in/a-art.png --output-dir in --suffix -art --overwrite
    expect_status 5
    expect_log "would replace another input"
    ;;
collisions)
    photo in/a.png
    photo in/a.jpg
    photo in/a.tiff
    photo other/a.png
    batch in other --output-dir out --format png
    expect_status 0
    expect_files out "a.png" "a (2).png" "a (3).png" "a (4).png"
    batch in other --output-dir out --format png
    expect_summary "done 0, skipped 4, failed 0"
    ;;
recursive)
    photo in/x.png
    photo in/sub/y.jpg
    photo in/sub/deeper/z.tif
    photo in/.hidden/h.png
    batch in --output-dir out
    expect_files out x.png
    batch in --output-dir out2 --recursive --suffix _la
    expect_status 0
    expect_files out2 x_la.png sub/y_la.jpg sub/deeper/z_la.tif
    # An output folder inside the input folder is not read as photos.
    batch in --output-dir in/art --recursive
    batch in --output-dir in/art --recursive
    expect_summary "done 0, skipped 3, failed 0"
    ;;
interrupt)
    for i in 1 2 3 4 5 6 7 8; do photo "in/p$i.png" "red-rgb(0,$((i * 30)),200)" 640x480; done
    "$program" --render in --output-dir out 2>log &
    pid=$!
    for _ in $(seq 1 600); do grep -q '^quillet-art: done 1/' log && break; sleep 0.05; done
    grep -q '^quillet-art: done 1/' log || { kill $pid; fail "the first photo was not done"; }
    kill -INT $pid
    wait $pid
    status=$?
    expect_status 130
    expect_log "stopped: done "
    made=$(find out -type f | wc -l)
    [ "$made" -ge 1 ] && [ "$made" -lt 8 ] || fail "$made files after the stop"
    [ -z "$(find out -name '.*')" ] || fail "a temporary file was left: $(find out -name '.*')"
    decodes out/*
    batch in --output-dir out
    expect_status 0
    expect_summary "done $((8 - made)), skipped $made, failed 0"
    ;;
read-only)
    three_photos
    mkdir out && chmod 555 out
    chmod -R a+rX "$work"
    if [ "$(id -u)" -eq 0 ]; then
        # Root writes anywhere: the batch runs as an ordinary user.
        setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent \
            "$program" --render in --output-dir out 2>log
    else
        "$program" --render in --output-dir out 2>log
    fi
    status=$?
    expect_status 3
    expect_log "cannot write into $work/out: "
    expect_files out
    ;;
shards)
    command -v parallel >/dev/null || fail "GNU parallel is not installed (scripts/packages.txt)"
    for name in a b c d e f g; do photo "in/$name.png"; done
    photo in/a.jpg
    photo in/sub/h.png
    batch in --output-dir plain --recursive
    expect_status 0
    parallel --will-cite --jobs 3 "'$program' --render in --output-dir split --recursive --shard {}/3 2>log.{}" ::: 0 1 2 \
        || fail "a shard failed: $(cat log.*)"
    mapfile -t names < <(cd plain && find . -type f | sed 's|^\./||')
    [ "${#names[@]}" -eq 9 ] || fail "the plain batch made ${#names[@]} files for 9 photos"
    expect_files split "${names[@]}"
    made=$(cat log.* | grep -o 'done [0-9]*, skipped 0, failed 0' | awk '{ n += $2 } END { print n }')
    [ "$made" -eq 9 ] || fail "the shards made $made files for 9 photos"
    ;;
seeds)
    photo in/a.png
    cp in/a.png in/b.png
    batch in --output-dir one --seed 5
    expect_status 0
    cmp -s one/a.png one/b.png || fail "--seed gave two looks for one batch"
    batch in --output-dir each --seed 5 --seed-each
    expect_status 0
    cmp -s each/a.png each/b.png && fail "--seed-each gave one look"
    cmp -s each/a.png one/a.png || fail "the first photo of --seed-each is not the look of --seed"
    ;;
*)
    fail "no such case"
    ;;
esac
echo "ok ($case_name)"
