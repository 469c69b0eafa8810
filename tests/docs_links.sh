#!/usr/bin/env bash
# Every relative link and image in README.md and docs/*.md names a file of the repository, and
# the README's pictures are PNG images no larger than a 1280 x 720 screen, well under 1.5 MB. Run from the repository root.
set -euo pipefail
cd "${1:-.}"

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# targets FILE: the targets of the file's Markdown links and images, one a line: what stands
# between "](" and ")", outside code spans and fenced code.
targets() {
    awk '/^```/ { fenced = !fenced; next } !fenced' "$1" | sed 's/`[^`]*`//g' |
        grep -o '\](\([^)]*\))' | sed 's/^](\(.*\))$/\1/; s/ .*//' || true
}

checked=0
for page in README.md docs/*.md; do
    while IFS= read -r target; do
        case $target in
        http://* | https://* | mailto:* | '#'*) continue ;;
        esac
        path=${target%%#*}
        checked=$((checked + 1))
        [ -e "$(dirname "$page")/$path" ] || fail "$page: the link \"$target\" names no file"
    done < <(targets "$page")
done

# The README's pictures, before its first section: at least one, each a PNG file.
pictures=$(sed -n '1,/^## /p' README.md | grep -o '!\[[^]]*\]([^)]*)' | sed 's/.*](\(.*\))/\1/' || true)
[ -n "$pictures" ] || fail "README.md: no picture before its first section"
for picture in $pictures; do
    [ -f "$picture" ] || continue # reported above
    [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "README.md: \"$picture\" is not a PNG image"
    # The width and height: the first two fields of the header chunk, big-endian.
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$picture")
    width=$((((w1 * 256 + w2) * 256 + w3) * 256 + w4))
    height=$((((h1 * 256 + h2) * 256 + h3) * 256 + h4))
    [ "$width" -ge 320 ] && [ "$width" -le 1280 ] && [ "$height" -ge 180 ] && [ "$height" -le 720 ] ||
        fail "README.md: \"$picture\" is $width x $height pixels"
    size=$(stat -c %s "$picture")
    [ "$size" -lt 1500000 ] || fail "README.md: \"$picture\" takes $size bytes"
done

# Every page of docs/ is reached from the README in one click.
for page in docs/*.md; do
    grep -qF "](${page})" README.md || fail "README.md: no link to $page"
done

[ "$checked" -gt 0 ] || fail "no links found: the link pattern is broken"
echo "$checked links checked, $(echo "$pictures" | wc -w) pictures"
exit $((failures > 0))
