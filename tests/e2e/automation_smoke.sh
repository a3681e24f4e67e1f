#!/usr/bin/env bash
# Runs the real ludo binary under the automation interface: good commands answer ok, bad ones
# answer ok:false without ending the process, the screenshot is a PNG, and stdout holds only answers.
set -euo pipefail
ludo="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo '{"cmd":"step","frames":3}'
  echo 'not json'
  echo '{"cmd":"fly"}'
  echo '{"cmd":"step","frames":"x"}'
  echo '{"cmd":"tap","path":"Init/Missing"}'
  echo '{"cmd":"drag","path":"Init/LoadingScreen/SplashScreen","dx":0,"dy":-120}'
  echo '{"cmd":"drag","path":"Init/LoadingScreen/SplashScreen","dy":"far"}'
  echo '{"cmd":"wheel","path":"Init/LoadingScreen/SplashScreen","dy":-2}'
  echo '{"cmd":"wheel","path":"Init/Missing","dy":1}'
  echo '{"cmd":"tree"}'
  echo "{\"cmd\":\"screenshot\",\"file\":\"$work/shot.png\"}"
  echo '{"cmd":"quit"}'
} | "$ludo" --headless --automation --data-dir "$work/data" >"$work/out" 2>"$work/err"

expected='true false false false false true false true false true true true'
actual=$(sed -E 's/.*"ok":(true|false).*/\1/' "$work/out" | tr '\n' ' ' | sed 's/ $//')
if [ "$actual" != "$expected" ]; then
  echo "answers: $actual, expected: $expected" >&2
  cat "$work/out" >&2
  exit 1
fi
grep -q '"text":"Ludo"' "$work/out" || { echo "tree lacks the title" >&2; exit 1; }
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
  { echo "screenshot is not a PNG" >&2; exit 1; }
echo "automation smoke: 12 answers as expected"
