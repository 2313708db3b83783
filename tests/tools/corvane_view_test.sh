#!/usr/bin/env bash
# corvane-view on the licence texts of /usr/share/common-licenses.
#
# Without a display it says so and ends with status 1.  On a virtual X
# display (xvfb-run) it searches "licen*" until it prints "done N hits" (N
# must equal what corvane concord --count finds; the progress it traces goes
# up text by text to 100), its window is taken with
# ImageMagick's import: the node column shows the hits on the highlight
# colour (gold, #FFD700, counted pixel by pixel), a click on the Node heading
# (placed from the gold column in the picture) sorts the rows (the trace names
# the new first rows, which must be those of corvane concord's table sorted
# by the node in python3, and the row area of a second picture differs), the
# style combo's list picks another style (the rows change colour), Ctrl+Q
# closes it and the ini file (read with python3's configparser) holds the
# window's size, the sort and the style.  A second run from an ini with
# another size, the sort turned descending and another style comes back
# with that size, sorts that way and keeps the style.  Without --ini the
# state goes to the per-user folder.
#
# usage: corvane_view_test.sh CORVANE_VIEW LSAN_SUPPRESSIONS
# Skipped (status 77) only when xvfb-run is missing.
set -uo pipefail

if [ "${1:-}" = --inner ]; then
  inner=1
  shift
else
  inner=0
fi
view=$1
supp=$2
corvane=$(dirname "$view")/corvane
corpus=/usr/share/common-licenses

export LSAN_OPTIONS="suppressions=$supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Full stacks: an allocation made through a module the toolkit unloads
# again by exit is then still seen to come from the toolkit.
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export GSK_RENDERER=cairo GTK_A11Y=none NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
# The scratch folder (outputs, pictures, ini files) goes at the end, unless
# KEEP is set, for a look at what the test saw.
tmp=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$tmp"/out* "$tmp"/err*; do
    [ -s "$f" ] && { echo "--- $f"; head -c 4000 "$f"; }
  done
  exit 1
}

if [ $inner = 0 ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$view" "licen*" "$corpus" --ini "$tmp/none.ini" >"$tmp/out0" 2>"$tmp/err0"
  st=$?
  [ $st -eq 1 ] || fail "without a display the status is $st, not 1"
  grep -q '^corvane-view: no display' "$tmp/err0" || fail "without a display it does not say so"
  [ ! -e "$tmp/none.ini" ] || fail "without a display it wrote an ini file"
  echo "ok: without a display, status 1 and: $(cat "$tmp/err0")"
  if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is missing (Debian package xvfb): corvane-view not run on a display"
    exit 77
  fi
  [ -n "${KEEP:-}" ] || rm -rf "$tmp"
  trap - EXIT
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inner "$view" "$supp"
fi

# --- on the virtual display ---------------------------------------------------

expected=$("$corvane" concord "licen*" "$corpus" --count 2>/dev/null | sed -n 's/^\([0-9]*\) hits in .*/\1/p')
[ -n "$expected" ] && [ "$expected" -gt 50 ] || fail "corvane concord --count gave '$expected'"

# Starts corvane-view with the ini file $1 (none: its default; output to
# $tmp/out$2) and waits
# for "done N hits" and for its window; sets pid and wid.
start() {
  if [ -n "$1" ]; then
    "$view" "licen*" "$corpus" --ini "$1" --trace >"$tmp/out$2" 2>"$tmp/err$2" &
  else
    "$view" "licen*" "$corpus" --trace >"$tmp/out$2" 2>"$tmp/err$2" &
  fi
  pid=$!
  local i
  for i in $(seq 1 400); do
    grep -q '^done [0-9]* hits$' "$tmp/out$2" && break
    kill -0 "$pid" 2>/dev/null || fail "corvane-view ended before the search was done"
    sleep 0.1
  done
  grep -q '^done [0-9]* hits$' "$tmp/out$2" || fail "no 'done N hits' within 40 s"
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^corvane-view' | head -1)
  [ -n "$wid" ] || fail "no window named corvane-view"
}

# A picture of the window as raw RGB; prints "width height gold x0 x1": the
# gold pixels and the columns they span.
shot() {
  import -window "$wid" "$tmp/$1.png" || fail "import could not take the window"
  convert "$tmp/$1.png" -depth 8 "rgb:$tmp/$1.raw" || fail "convert failed"
  python3 - "$tmp/$1.raw" "$(identify -format '%w %h' "$tmp/$1.png")" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
w, h = map(int, sys.argv[2].split())
gold = 0
cols = [0] * w
for i in range(0, len(data) - 2, 3):
    if data[i] == 0xFF and data[i + 1] == 0xD7 and data[i + 2] == 0x00:
        gold += 1
        cols[(i // 3) % w] += 1
xs = [x for x in range(w) if cols[x] > 0]
print(w, h, gold, xs[0] if xs else -1, xs[-1] if xs else -1)
EOF
}

# Takes pictures $2 of the window until its rows (below the top strip and
# the header, the window being $w wide) differ from those of picture $1;
# fails with the message $3 when they stay the same for 30 tries.
rows_change() {
  local i
  for i in $(seq 1 30); do
    shot "$2" >/dev/null
    python3 - "$tmp/$1.raw" "$tmp/$2.raw" "$w" <<'EOF' && return 0
import sys
a = open(sys.argv[1], 'rb').read()
b = open(sys.argv[2], 'rb').read()
row0 = 60 * int(sys.argv[3]) * 3
sys.exit(0 if len(a) == len(b) and a[row0:] != b[row0:] else 1)
EOF
    sleep 0.2
  done
  fail "$3"
}

# Waits for corvane-view to end after Ctrl+Q; its status must be 0.
close_it() {
  xdotool mousemove --window "$wid" 300 200
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.2
  xdotool key --clearmodifiers ctrl+q
  local i
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not close the window"
  wait "$pid"
  local st=$?
  pid=
  [ $st -eq 0 ] || fail "corvane-view ended with status $st"
}

# The order a sort by the node must give, ascending and descending: the rows
# of corvane concord's table in the order found (numbered from 1), sorted by
# the node ignoring case, equal nodes in the order found (the nodes here are
# ASCII letters, where the locale's collation ignoring case is that order).
"$corvane" concord "licen*" "$corpus" --format tsv >"$tmp/table.tsv" 2>/dev/null
read -r want_asc want_desc <<<"$(python3 - "$tmp/table.tsv" <<'EOF'
import csv, sys
rows = [r for r in csv.reader(open(sys.argv[1], encoding='utf-8'), delimiter='\t', quoting=csv.QUOTE_NONE)
        if r and not r[0].startswith('#')][1:]
nodes = [(i + 1, r[5].lower()) for i, r in enumerate(rows)]
asc = [n for n, _ in sorted(nodes, key=lambda t: t[1])][:5]
desc = [n for n, _ in sorted(nodes, key=lambda t: t[1], reverse=True)][:5]
print(','.join(map(str, asc)), ','.join(map(str, desc)))
EOF
)"
[ -n "$want_desc" ] || fail "no table from corvane concord --format tsv"

ini="$tmp/state/view.ini"
start "$ini" 1
hits=$(sed -n 's/^done \([0-9]*\) hits$/\1/p' "$tmp/out1")
[ "$hits" = "$expected" ] || fail "corvane-view found $hits hits, corvane concord $expected"
echo "ok: done $hits hits, as corvane concord --count"
# The bar moved forward text by text and ended full.
python3 - "$tmp/out1" <<'EOF' || fail "the progress bar did not advance to 100"
import sys
p = [int(l.split()[1]) for l in open(sys.argv[1]) if l.startswith('progress ')]
assert len(p) >= 10 and p == sorted(p) and p[-1] == 100 and p[0] < 100, p
print('ok: the progress bar went', ' '.join(map(str, p)))
EOF

# The last rows painted may come a frame after the end of the search.
for i in $(seq 1 30); do
  read -r w h gold x0 x1 <<<"$(shot before)"
  [ "$gold" -gt 5000 ] && break
  sleep 0.2
done
[ "$gold" -gt 5000 ] || fail "only $gold pixels of the highlight colour"
[ $((x1 - x0)) -lt $((w / 4)) ] || fail "the highlight spans x $x0..$x1 of $w: not one column"
echo "ok: $gold highlighted pixels in the node column (x $x0..$x1 of a ${w}x$h window)"

# A click on the Node heading (the header lies under the top strip of 30
# pixels; the column is where the gold is).
grep -q '^sorted' "$tmp/out1" && fail "sorted before any click"
xdotool mousemove --window "$wid" $(((x0 + x1) / 2)) 41 click 1
for i in $(seq 1 50); do
  grep -q '^sorted 2 ascending:' "$tmp/out1" && break
  sleep 0.1
done
order=$(sed -n 's/^sorted 2 ascending: //p' "$tmp/out1")
[ -n "$order" ] || fail "the click on the Node heading sorted nothing"
[ "$order" != "1 2 3 4 5" ] || fail "the order did not change: $order"
[ "${order// /,}" = "$want_asc" ] || fail "sorted by the node the first rows are $order, not ${want_asc//,/ }"
echo "ok: sorted by the node, the first rows now $order"
rows_change before after "the row area looks the same after the sort"
echo "ok: the rows changed on screen"

# The style combo: a click opens its list, Down three times and Return
# pick the fourth style; the rows are painted in its colours.
xdotool mousemove --window "$wid" 80 15 click 1
sleep 0.5
xdotool key Down Down Down Return
for i in $(seq 1 50); do
  grep -q '^style 3$' "$tmp/out1" && break
  sleep 0.1
done
grep -q '^style 3$' "$tmp/out1" || fail "picking the fourth style in the combo changed nothing"
rows_change after styled "the rows look the same in the new style"
echo "ok: style 3 picked in the combo, the rows repainted"

close_it
[ -f "$ini" ] || fail "no ini file written"
python3 - "$ini" <<'EOF' || fail "the ini file does not hold the window state"
import configparser, re, sys
c = configparser.ConfigParser(interpolation=None)
# A section header is a line whose first "]" ends it: "[v0]=Blue" is a key.
c.SECTCRE = re.compile(r'\[(?P<header>[^]]*)\]\s*$')
c.read_string(open(sys.argv[1], encoding='utf-16').read())
s = c['corvane-view']
assert (s['width'], s['height']) == ('900', '600'), dict(s)
assert (s['sort_column'], s['sort_ascending'], s['style']) == ('2', 'YES', '3'), dict(s)
assert c['StyleCombo']['i'] == '3', dict(c['StyleCombo'])
print('ok: ini holds', dict(s))
EOF

# Another size, the sort turned descending, another style: the next run
# comes back that way.
python3 - "$ini" <<'EOF'
import sys
p = sys.argv[1]
t = open(p, encoding='utf-16').read()
t = t.replace('width=900', 'width=700').replace('height=600', 'height=500')
t = t.replace('sort_ascending=YES', 'sort_ascending=NO').replace('style=3', 'style=5')
open(p, 'w', encoding='utf-16').write(t)
EOF
start "$ini" 2
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "700x500" ] || fail "the window came back as $geometry, not 700x500"
desc=$(sed -n 's/^sorted 2 descending: //p' "$tmp/out2")
[ -n "$desc" ] || fail "the second run did not sort descending by the node"
[ "${desc// /,}" = "$want_desc" ] || fail "sorted descending the first rows are $desc, not ${want_desc//,/ }"
echo "ok: back as 700x500, sorted descending: $desc"
close_it
python3 - "$ini" <<'EOF' || fail "the second run's ini is wrong"
import configparser, re, sys
c = configparser.ConfigParser(interpolation=None)
# A section header is a line whose first "]" ends it: "[v0]=Blue" is a key.
c.SECTCRE = re.compile(r'\[(?P<header>[^]]*)\]\s*$')
c.read_string(open(sys.argv[1], encoding='utf-16').read())
s = c['corvane-view']
assert (s['width'], s['height'], s['sort_ascending'], s['style']) == ('700', '500', 'NO', '5'), dict(s)
assert c['StyleCombo']['i'] == '5', dict(c['StyleCombo'])
print('ok: second ini holds', dict(s))
EOF
# Without --ini the state goes to the per-user suite folder, cvane7 in the
# documents folder ($HOME/Documents when the user's folders name none).
mkdir -p "$tmp/home"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" start "" 3
close_it
[ -f "$tmp/home/Documents/cvane7/corvane-view.ini" ] || fail "no ini in the per-user folder: $(find "$tmp/home" -name '*.ini')"
echo "ok: without --ini the state is in Documents/cvane7/corvane-view.ini"
echo "PASS"
