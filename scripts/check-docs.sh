#!/usr/bin/env bash
# Holds README.md and docs/*.md to the tree, with no build; one line per finding, naming the
# document and line (or the file that no document names), and a failing status if there is any.
#   check-docs.sh              the tree's documents
#   check-docs.sh --self-test  the check itself, on a small tree of its own made in a temporary
#                              folder: that tree passes, and each bad line of the table of cases
#                              added to one of its documents gives just the finding expected
# CHECK_DOCS_TREE=DIR checks the git tree in DIR instead (the self-test's).
# With CHECK_DOCS_LIST=1 it also prints (to stderr) each path that it checked, as it read it.
# What it checks:
#   - paths: every path that the documents name, in backticks, in a link, in an indented code
#     block, or in the text as a top-level folder followed by `/`, is a tracked file or folder;
#     one in backticks or code that begins with no top-level folder counts as a path where it
#     has a path's shape: ends in `/`, holds two `/` or a `*`, or ends in a name with an
#     extension (`true/pm` does not).
#     `*` stands for any characters but `/`, and a word in capitals (AREA, NAME) for any name.
#     A file name without a folder (`common.sh`, `engine_runs.*`) is looked for anywhere in the
#     tree, and in docs/contributing.md in the folder of the entry or heading that holds it.
#     Paths under build/, ~ and / are what builds and systems make, and are left alone;
#   - presets: `--preset NAME` (or `--preset=NAME`) is a preset of CMakePresets.json of the kind
#     that its command takes: `cmake --build` a build preset, `ctest` a test preset, `cpack` a
#     package preset, `cmake` (or no command) a configure preset; "the `NAME` preset" and the
#     names that begin the items of docs/building.md's "Presets" list are configure presets, and
#     every configure preset that is not hidden begins one of those items;
#   - CHECKERS_ names: each is in a CMake file or CMakePresets.json, or is an environment
#     variable that a program or script of the tree reads;
#   - test areas: those of docs/building.md's `CHECKERS_TEST_AREAS` item and the names that begin
#     the items of docs/contributing.md's tests section are the areas of tests/CMakeLists.txt,
#     and each area is in both;
#   - setup sets: `setup.sh SET` names a set of scripts/setup.sh, and docs/building.md's
#     `setup.sh SET` item names every set;
#   - links: a link's file exists, and its #anchor is a heading of that file by GitHub's rule
#     (lower case; all but letters, digits, spaces, `-` and `_` dropped; each space a `-`; a
#     repeated heading's anchor gets -1, -2...). The documents' headings are ASCII: a character
#     outside ASCII is dropped, which is GitHub's rule for symbols such as ×, not for letters;
#   - the map: every tracked file under the folders in map_folders below is named in
#     docs/contributing.md (see "named" below);
#   - README.md has at most readme_limit lines, and names the two commands, to play
#     (`bash scripts/play.sh`) and to test (`bash scripts/test.sh`).
#
# A file is named in docs/contributing.md when a line of it names
#   - the file's path (`src/main.cpp`), or a pattern that matches it (`src/platform/web_page.*`);
#   - or its name, in the folder of the list item that holds it: the folder that begins that item
#     or an item above it (`tools/bench`; a test area such as `rules` stands for tests/rules/),
#     else the heading's (`src/checkers/`): `perft.*` under `src/checkers/` names
#     src/checkers/perft.cpp;
#   - or its folder, when an item begins with that folder and a `/` (`- \`tests/web/\`: ...`),
#     which names every file directly in that folder.
# A word in capitals names no file: it stands for a kind of name.
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
source "$(dirname "$0")/lib/common.sh"

# README.md is a page for players: what the game is, how to play, a few lines for each system,
# the two commands. 100 lines hold that with room for a line or two more per system; what goes
# beyond is for contributors, in docs/.
readme_limit=100
map_folders="src tests tools scripts cmake web assets packaging"

# The self-test's tree: the least that passes every check, with docs/notes.md for the cases.
make_fixture() {
  mkdir -p "$1/docs" "$1/scripts" "$1/tests"
  cat >"$1/README.md" <<'MD'
# Fixture

- Play: `bash scripts/play.sh`
- Test: `bash scripts/test.sh`
MD
  cat >"$1/docs/building.md" <<'MD'
# Building

- `CHECKERS_TEST_AREAS`: `all`, or `rules`.
- `setup.sh SET`: `play`.

## Presets

- `rel`: the build.
- `only-configure`: a configure preset alone.
MD
  cat >"$1/docs/contributing.md" <<'MD'
# Map

- `scripts/`: `play.sh`, `test.sh` and `setup.sh`.

## The tests: `tests/`

- `rules`: the rules.
- `tests/CMakeLists.txt`: the areas.
MD
  printf '%s\n' '# Notes' '' >"$1/docs/notes.md"
  cat >"$1/tests/CMakeLists.txt" <<'CMAKE'
set(checkers_test_areas rules)
set(CHECKERS_TEST_AREAS all CACHE STRING "Areas")
CMAKE
  cat >"$1/scripts/setup.sh" <<'SH'
case $1 in
  play) packages=(g++) ;;
esac
SH
  echo true >"$1/scripts/play.sh"
  echo true >"$1/scripts/test.sh"
  cat >"$1/CMakePresets.json" <<'JSON'
{
  "version": 3,
  "configurePresets": [
    {
      "name": "base",
      "hidden": true
    },
    {
      "name": "rel",
      "inherits": "base"
    },
    {
      "name": "only-configure",
      "inherits": "base"
    }
  ],
  "buildPresets": [
    {
      "name": "rel",
      "configurePreset": "rel"
    }
  ],
  "testPresets": [
    {
      "name": "rel",
      "configurePreset": "rel"
    }
  ]
}
JSON
  git -C "$1" init -q
  git -C "$1" add -A
}

# Each case: a line for docs/notes.md (its line 3), then the finding expected there, or nothing.
self_test() {
  local failed=0 line expected out status want want_status
  dir=$(mktemp -d "${TMPDIR:-/tmp}/check-docs-self.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
  make_fixture "$dir/good"
  if ! out=$(CHECK_DOCS_TREE="$dir/good" bash "$self" 2>&1); then
    printf 'self-test: the fixture itself fails:\n%s\n' "$out" >&2
    return 1
  fi
  while IFS='|' read -r line expected; do
    rm -rf "$dir/case"
    cp -a "$dir/good" "$dir/case"
    printf '%s\n' "$line" >>"$dir/case/docs/notes.md"
    git -C "$dir/case" add -A
    status=0
    out=$(CHECK_DOCS_TREE="$dir/case" bash "$self" 2>/dev/null) || status=$?
    want="check-docs: README.md and docs/*.md agree with the tree" want_status=0
    if [ -n "$expected" ]; then want="docs/notes.md:3: $expected" want_status=1; fi
    if [ "$out" != "$want" ] || [ "$status" -ne "$want_status" ]; then
      printf 'self-test: for the line "%s"\n  expected (status %s): %s\n  got (status %s): %s\n' \
        "$line" "$want_status" "$want" "$status" "$out" >&2
      failed=$((failed + 1))
    fi
  done <<'CASES'
Configure and build: `cmake --preset rel && cmake --build --preset rel`, test: `ctest --preset rel`.|
    cmake --preset rel && cmake --build --preset rel && ctest --preset rel|
Build it: `cmake --build --preset nosuch`.|names the build preset `nosuch`, which CMakePresets.json has not
A configure preset alone has no build preset: `cmake --build --preset only-configure`.|names the build preset `only-configure`, which CMakePresets.json has not
Test it: `ctest --preset nosuch -R x`.|names the test preset `nosuch`, which CMakePresets.json has not
After another command: `cmake --preset rel && ctest --preset only-configure`.|names the test preset `only-configure`, which CMakePresets.json has not
    cmake --build --preset nosuch|names the build preset `nosuch`, which CMakePresets.json has not
Configure it: `cmake --preset nosuch`.|names the configure preset `nosuch`, which CMakePresets.json has not
The `nosuch` preset.|names the configure preset `nosuch`, which CMakePresets.json has not
Another tool's option: `lighthouse URL --preset=desktop`.|
A file outside the top-level folders: `nowhere/file.txt`.|names `nowhere/file.txt`, which is not in the tree
A folder outside them: `nowhere/`.|names `nowhere/`, which is not in the tree
From here: `./nowhere/run.sh`.|names `nowhere/run.sh`, which is not in the tree
    bash nowhere/deep/run|names `nowhere/deep/run`, which is not in the tree
Under a top-level folder: `scripts/nosuch.sh`.|names `scripts/nosuch.sh`, which is not in the tree
Values and places that are no path: `true/pm`, `/usr/games/`, `build/rel/x.o`, `./scripts/play.sh`.|
A link: [notes](nosuch.md).|links to nosuch.md, which is not in the tree
CASES
  if [ "$failed" -gt 0 ]; then
    echo "self-test: $failed cases failed" >&2
    return 1
  fi
  echo "check-docs: the self-test's cases pass"
}
if [ "${1:-}" = --self-test ]; then
  self_test
  exit
fi
if [ -n "${CHECK_DOCS_TREE:-}" ]; then cd "$CHECK_DOCS_TREE" || exit 2; fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/check-docs.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

git ls-files >"$tmp/files"
# Presets, one a line: the kind (configure, build, test, package, workflow), NAME, and 1 when
# hidden. CMakePresets.json keeps one key a line.
awk 'function flush() { if (name != "") print kind, name, hidden; name = ""; hidden = 0 }
  /^  "[a-z]+Presets": \[/ { flush(); kind = $1; gsub(/[":]|Presets/, "", kind); next }
  kind != "" && /^  \][,]?$/ { flush(); kind = ""; next }
  kind != "" && /^    [{]/ { flush() }
  kind != "" && /^      "name":/ { name = $2; gsub(/[",]/, "", name) }
  kind != "" && /^      "hidden": true/ { hidden = 1 }
  END { flush() }' CMakePresets.json >"$tmp/presets"
# The names that CMake files set or read, and the environment variables that programs and scripts
# read; grep finding none is no error.
git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 'CMakePresets.json' |
  { xargs grep -ohE 'CHECKERS_[A-Z0-9_]+' || true; } | sort -u >"$tmp/cmake_names"
# shellcheck disable=SC2086
git ls-files $map_folders |
  { xargs grep -ohE '(process\.env\.|getenv\("|\$\{?)CHECKERS_[A-Z0-9_]+' || true; } |
  sed -E 's/.*(CHECKERS_)/\1/' | sort -u >"$tmp/environment_names"
sed -n 's/^set(checkers_test_areas \(.*\))$/\1/p' tests/CMakeLists.txt | tr ' ' '\n' |
  grep . >"$tmp/areas"
sed -nE 's/^ +([a-z0-9]+)\) packages\+?=.*/\1/p' scripts/setup.sh >"$tmp/sets"
docs=$(git ls-files README.md 'docs/*.md')

program=$(
  cat <<'AWK'
function report(file, line, text) { print file ":" line ": " text; found++ }
function load(path, into,   l) { while ((getline l < path) > 0) into[l] = 1; close(path) }
function glob_re(p,   r, i, c) {
  r = ""
  for (i = 1; i <= length(p); i++) {
    c = substr(p, i, 1)
    if (c == "*") r = r "[^/]*"
    else if (index(".+?()[]{}^$|\\", c)) r = r "\\" c
    else r = r c
  }
  return "^" r "$"
}
# Words in capitals (AREA, NAME.cmake) become patterns.
function unplace(p,   n, parts, i, out) {
  n = split(p, parts, "/")
  out = ""
  for (i = 1; i <= n; i++) {
    if (parts[i] ~ /^[A-Z][A-Z0-9_]*$/) parts[i] = "*"
    else if (parts[i] ~ /^[A-Z][A-Z0-9_]*\./) sub(/^[A-Z][A-Z0-9_]*/, "*", parts[i])
    out = out (i > 1 ? "/" : "") parts[i]
  }
  return out
}
function exists(p,   q, re, f) {
  q = p
  sub(/\/$/, "", q)
  if (p ~ /\/$/) { if (q in isdir) return 1 }
  else if ((q in isfile) || (q in isdir)) return 1
  if (q !~ /\*/) q = unplace(q)
  if (q !~ /\*/) return 0
  re = glob_re(q)
  for (f in isfile) if (f ~ re && p !~ /\/$/) return 1
  for (f in isdir) if (f ~ re) return 1
  return 0
}
function basename_exists(n,   re, f, b) {
  re = glob_re(n)
  for (f in isfile) { b = f; sub(/.*\//, "", b); if (b ~ re) return 1 }
  return 0
}
# The map: the files that a name in docs/contributing.md names.
function cover(p,   re, f) {
  if (p in isfile) { covered[p] = 1; return }
  if (p !~ /\*/) return
  re = glob_re(p)
  for (f in isfile) if (f ~ re) covered[f] = 1
}
function cover_folder(d,   f, rest) {
  for (f in isfile) if (index(f, d) == 1) { rest = substr(f, length(d) + 1); if (rest !~ /\//) covered[f] = 1 }
}
function strip(t) {
  sub(/^[("'\[]+/, "", t)
  sub(/[.,;:)"'!?\]]+$/, "", t)
  return t
}
function is_source_name(t) {
  return t == "CMakeLists.txt" ||
    t ~ /^[A-Za-z0-9_][A-Za-z0-9_.*-]*\.(cpp|hpp|sh|cmake|mjs|md|html|webmanifest|json|in|\*)$/
}
function normalise(p,   n, parts, i, out, k, stack) {
  n = split(p, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || (parts[i] == "" && i < n)) continue
    if (parts[i] == "..") { if (k > 0) k--; continue }
    stack[++k] = parts[i]
  }
  out = ""
  for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") stack[i]
  return out
}
# A path named in FILE at LINE; ctx is the folder that docs/contributing.md's names are in.
function path(t, ctx, in_map,   first, p) {
  t = strip(t)
  sub(/^(\.\/)+/, "", t)
  if (t == "" || t ~ /^(build\/|~|\/|\$|-|[a-z]+:)/) return
  first = t; sub(/\/.*/, "", first)
  if (t ~ /\//) {
    if (first in top) p = t
    else if (ctx != "") p = ctx t
    # Elsewhere, what has the shape of a path: a folder and `/`, two folders, or a file name
    # with its extension (not `true/pm`, a value).
    else if (t ~ /\/$/ || t ~ /\/.*\// || t ~ /\*/ || t ~ /\/[^\/]*\.[A-Za-z0-9*]+$/) p = t
    else return
  } else if (ctx != "" && is_source_name(t)) p = ctx t
  else if (t in isfile) p = t
  else if (!is_source_name(t)) return
  else {
    if (!basename_exists(unplace(t))) report(FILE, LINE, "names `" t "`, which no file of the tree is called")
    if (in_map && t ~ /\*/) unmatched_ctx[t] = 1
    return
  }
  if (listing) print FILE ":" LINE ": " t " -> " p > "/dev/stderr"
  if (!exists(p)) report(FILE, LINE, "names `" t "`" (p != t ? " (" p ")" : "") ", which is not in the tree")
  if (in_map) cover(p)
}
# A preset of a kind: configure, build (cmake --build), test (ctest), package (cpack), workflow.
function preset(n, kind) {
  if (n ~ /^[A-Z]/ || n == "") return
  if (!((kind, n) in presets)) report(FILE, LINE, "names the " kind " preset `" n "`, which CMakePresets.json has not")
}
# The presets that the commands among `words` name, each of the kind its command takes: `cmake`
# configure (build with `--build`, workflow with `--workflow`), `ctest` test, `cpack` package.
# Another command's presets are its own (Lighthouse's `--preset=desktop`); a `--preset NAME`
# with no command before it is a configure preset.
function command_presets(words, n,   i, w, kind, start, command, name) {
  kind = "configure"; start = 1; command = 0
  for (i = 1; i <= n; i++) {
    w = words[i]
    if (w == "&&" || w == "||" || w == ";" || w == "|") { kind = "configure"; start = 1; command = 0; continue }
    if (start && w !~ /^-/) {
      kind = (w == "cmake") ? "configure" : (w == "ctest") ? "test" : (w == "cpack") ? "package" : ""
      command = 1
    }
    start = 0
    if (w == "--build" && kind == "configure") kind = "build"
    else if (w == "--workflow" && kind == "configure") kind = "workflow"
    if (kind == "") continue
    if (w == "--preset" && i < n) preset(words[i + 1], kind)
    else if (w ~ /^--preset=/ && command) { name = w; sub(/^--preset=/, "", name); preset(name, kind) }
  }
}
function checkers_name(s,   n) {
  while (match(s, /CHECKERS_[A-Z0-9_]+/)) {
    n = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
    if (!(n in cmake_names) && !(n in environment_names))
      report(FILE, LINE, "names `" n "`, which no CMake file has and nothing in the tree reads")
  }
}
function slugs(file,   l, s, fence, seen) {
  if (file in slugs_read) return
  slugs_read[file] = 1
  fence = 0
  while ((getline l < file) > 0) {
    if (l ~ /^```/) fence = !fence
    if (fence || l !~ /^#+ /) continue
    s = l; sub(/^#+ /, "", s); sub(/ +#+ *$/, "", s)
    s = tolower(s); gsub(/[^a-z0-9 _-]/, "", s); gsub(/ /, "-", s)
    if ((file, s) in anchors) { n_seen[file, s]++; s = s "-" n_seen[file, s] }
    anchors[file, s] = 1
  }
  close(file)
}
function link(target,   p, a, dir) {
  sub(/^</, "", target); sub(/>$/, "", target); sub(/ .*/, "", target)
  if (target ~ /^[a-z]+:/) return
  p = target; a = ""
  if (index(target, "#")) { p = substr(target, 1, index(target, "#") - 1); a = substr(target, index(target, "#") + 1) }
  dir = FILE; if (dir ~ /\//) sub(/[^\/]*$/, "", dir); else dir = ""
  p = (p == "") ? FILE : normalise(dir p)
  if (!(p in isfile) && !(p in isdir)) { report(FILE, LINE, "links to " target ", which is not in the tree"); return }
  if (a == "") return
  if (p !~ /\.md$/) { report(FILE, LINE, "links to #" a " in " p ", which has no headings"); return }
  slugs(p)
  if (!((p, a) in anchors)) report(FILE, LINE, "links to " target ", but " p " has no heading whose anchor is #" a)
}
# The names that begin an item: `a`, `b` and `c`.
function leading(text, out,   n, s) {
  n = 0
  sub(/^ *- /, "", text)
  while (match(text, /^`[^`]+`/)) {
    out[++n] = substr(text, 2, RLENGTH - 2)
    text = substr(text, RLENGTH + 1)
    if (match(text, /^(, and |, | and )/)) text = substr(text, RLENGTH + 1)
    else break
  }
  return n
}
function folder_of(t, base,   first, p) {
  first = t; sub(/\/.*/, "", first)
  p = (t ~ /\// && (first in top)) ? t : base t
  sub(/\/$/, "", p)
  if (p in isdir) return p "/"
  if (p ~ /\// && ((p in isfile) || p ~ /\*/)) { sub(/[^\/]*$/, "", p); return p }
  return ""
}
BEGIN {
  while ((getline f < (tmp "/files")) > 0) {
    isfile[f] = 1
    d = f
    while (sub(/\/[^\/]*$/, "", d)) isdir[d] = 1
    t = f; sub(/\/.*/, "", t); top[t] = 1
  }
  close(tmp "/files")
  while ((getline l < (tmp "/presets")) > 0) {
    split(l, pw, " "); presets[pw[1], pw[2]] = 1
    if (pw[1] == "configure" && !pw[3]) shown[pw[2]] = 1
  }
  load(tmp "/cmake_names", cmake_names); load(tmp "/environment_names", environment_names)
  load(tmp "/areas", areas); load(tmp "/sets", sets)
}
FNR == 1 { fence = 0; carry = ""; heading_ctx = ""; section = ""; depth = 0 }
{
  FILE = FILENAME
  if (carry != "") { text = carry " " $0 } else { text = $0; LINE = FNR }
  if (text ~ /^```/) { fence = !fence; next }
  if (fence) next
  # A span that goes on to the next line is read with it.
  if (gsub(/`/, "`", text) % 2 == 1) { carry = text; next }
  carry = ""
  if (FILE == "README.md") {
    readme_lines = FNR
    if (text ~ /^- Play: `bash scripts\/play\.sh`/) readme_play = 1
    if (text ~ /^- Test: `bash scripts\/test\.sh`/) readme_test = 1
  }
  if (text ~ /^#+ /) {
    section = text; sub(/^#+ /, "", section)
    heading_ctx = ""; depth = 0
    if (FILE == "docs/building.md" && section == "Presets") presets_line = LINE
    s = text
    while (match(s, /`[^`]+`/)) {
      c = folder_of(substr(s, RSTART + 1, RLENGTH - 2), "")
      if (c != "" && heading_ctx == "") heading_ctx = c
      s = substr(s, RSTART + RLENGTH)
    }
    if (FILE == "docs/contributing.md" && heading_ctx == "tests/") tests_line = LINE
    s = text; gsub(/`/, "", s)
    n = split(s, words, " ")
    for (i = 2; i <= n; i++) path(words[i], "", 0)
    next
  }
  if (text ~ /^[ \t]*$/) next
  match(text, /^ */); indent = RLENGTH
  code = 0
  if (text ~ /^ *- /) {
    while (depth > 0 && item_indent[depth] >= indent) depth--
    depth++; item_indent[depth] = indent
    base = depth > 1 ? item_ctx[depth - 1] : heading_ctx
    item_ctx[depth] = base; item_subject[depth] = ""
    n = leading(text, subjects)
    lead_spans = n
    if (n > 0) {
      item_subject[depth] = subjects[1]
      if (FILE == "docs/building.md" && subjects[1] == "CHECKERS_TEST_AREAS") areas_line = LINE
      if (FILE == "docs/building.md" && subjects[1] ~ /setup\.sh SET$/) sets_line = LINE
      c = folder_of(subjects[1], base)
      if (c != "") item_ctx[depth] = c
      if (FILE == "docs/contributing.md" && subjects[1] ~ /\/$/ && c != "") cover_folder(c)
      if (FILE == "docs/building.md" && section == "Presets" && depth == 1)
        for (i = 1; i <= n; i++) { preset(subjects[i], "configure"); named_preset[subjects[i]] = 1 }
      if (FILE == "docs/contributing.md" && heading_ctx == "tests/" && depth == 1)
        for (i = 1; i <= n; i++) if (subjects[i] ~ /^[a-z0-9_]+$/) {
          if (!(subjects[i] in areas)) report(FILE, LINE, "names the test area `" subjects[i] "`, which tests/CMakeLists.txt has not")
          map_area[subjects[i]] = 1
        }
    }
  } else if (indent == 0 || depth == 0) {
    lead_spans = 0
    depth = 0
    code = indent >= 4
  } else {
    lead_spans = 0
    while (depth > 0 && item_indent[depth] >= indent) depth--
  }
  ctx = (FILE == "docs/contributing.md") ? (depth > 0 ? item_ctx[depth] : heading_ctx) : ""
  in_map = FILE == "docs/contributing.md"
  top_subject = depth > 0 ? item_subject[1] : ""

  # Links, then their markup goes.
  s = text
  while (match(s, /\]\([^)]*\)/)) { link(substr(s, RSTART + 2, RLENGTH - 3)); s = substr(s, RSTART + RLENGTH) }
  prose = text; gsub(/\]\([^)]*\)/, " ", prose); gsub(/\[/, " ", prose)
  checkers_name(prose)
  if (code) {
    n = split(prose, words, " ")
    for (i = 1; i <= n; i++) path(words[i], ctx, in_map)
    command_presets(words, n)
    next
  }
  # The spans, and the text around them.
  s = prose; outside = ""; k = 0
  while (match(s, /`[^`]+`/)) {
    k++
    before = substr(s, 1, RSTART - 1); span = substr(s, RSTART + 1, RLENGTH - 2)
    s = substr(s, RSTART + RLENGTH)
    outside = outside " " before
    n = split(span, words, " ")
    command_presets(words, n)
    for (i = 1; i <= n; i++) {
      # The names that begin an item are in the folder of the item or heading above it.
      path(words[i], (k <= lead_spans && in_map) ? base : ctx, in_map)
      if (words[i] ~ /(^|\/)setup\.sh$/ && i < n && words[i + 1] ~ /^[a-z0-9]+$/ && !(words[i + 1] in sets))
        report(FILE, LINE, "names the set `" words[i + 1] "` of scripts/setup.sh, which has no such set")
    }
    if (span ~ /^[a-z0-9-]+$/ && (s ~ /^ presets?([^a-z]|$)/ || before ~ /presets? $/)) preset(span, "configure")
    if (FILE == "docs/building.md" && top_subject == "CHECKERS_TEST_AREAS" && span ~ /^[a-z0-9_]+$/) {
      if (span != "all" && !(span in areas)) report(FILE, LINE, "names the test area `" span "`, which tests/CMakeLists.txt has not")
      build_area[span] = 1
    }
    if (FILE == "docs/building.md" && top_subject ~ /setup\.sh SET$/ && span ~ /^[a-z0-9]+$/) {
      if (!(span in sets)) report(FILE, LINE, "names the set `" span "` of scripts/setup.sh, which has no such set")
      named_set[span] = 1
    }
  }
  outside = outside " " s
  n = split(outside, words, " ")
  for (i = 1; i <= n; i++) { w = strip(words[i]); f = w; sub(/\/.*/, "", f); if (w ~ /\// && (f in top)) path(w, "", in_map) }
}
END {
  if (readme_lines > readme_limit)
    report("README.md", readme_lines, "the page has " readme_lines " lines, more than the " readme_limit " of a page for players (scripts/check-docs.sh); what contributors need goes in docs/")
  if (!readme_play) report("README.md", readme_lines, "has no line \"- Play: `bash scripts/play.sh`\", the command to play")
  if (!readme_test) report("README.md", readme_lines, "has no line \"- Test: `bash scripts/test.sh`\", the command to test")
  for (p in shown) if (!(p in named_preset))
    report("docs/building.md", presets_line, "does not begin an item with the preset `" p "` of CMakePresets.json")
  for (a in areas) {
    if (!(a in build_area)) report("docs/building.md", areas_line, "does not name the test area `" a "` of tests/CMakeLists.txt")
    if (!(a in map_area)) report("docs/contributing.md", tests_line, "does not begin an item with the test area `" a "` of tests/CMakeLists.txt")
  }
  for (s in sets) if (!(s in named_set))
    report("docs/building.md", sets_line, "does not name the set `" s "` of scripts/setup.sh")
  n = split(map_folders, folders, " ")
  for (f in isfile) {
    t = f; sub(/\/.*/, "", t)
    for (i = 1; i <= n; i++) if (t == folders[i] && !(f in covered)) missing[f] = 1
  }
  for (f in missing) {
    d = f; sub(/[^\/]*$/, "", d)
    print f ": docs/contributing.md's map does not name it: name it, or a pattern for it, in an item for " d " (or begin an item with `" d "`)" > (tmp "/unnamed")
  }
  exit found > 0
}
AWK
)
# shellcheck disable=SC2086
LC_ALL=C awk -v tmp="$tmp" -v map_folders="$map_folders" -v readme_limit="$readme_limit" -v listing="${CHECK_DOCS_LIST:-}" \
  "$program" $docs >"$tmp/found" || status=$?
[ "${status:-0}" -le 1 ] || exit 2
touch "$tmp/unnamed"
sort -t: -k1,1 -k2,2n "$tmp/found"
sort "$tmp/unnamed"
if [ -s "$tmp/found" ] || [ -s "$tmp/unnamed" ]; then
  echo "check-docs: $(wc -l <"$tmp/found") findings in the documents; $(wc -l <"$tmp/unnamed") files that the map does not name" >&2
  exit 1
fi
echo "check-docs: README.md and docs/*.md agree with the tree"
