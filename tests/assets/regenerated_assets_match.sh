#!/usr/bin/env bash
# Regenerates every generated asset into a scratch folder and holds the committed files to it:
# a generated file edited by hand, a generator changed without its output committed, or a file
# under assets/ or desktop/icons/ that nothing writes and tools/handmade_assets.txt does not
# list each fail here, by name.
# Usage: regenerated_assets_match.sh SOURCE_DIR
set -euo pipefail
root=$(cd "${1:?usage: regenerated_assets_match.sh SOURCE_DIR}" && pwd)
handmade_list=$root/tools/handmade_assets.txt
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$root/scripts/regenerate" "$scratch" >/dev/null

problems=()

# Every generator in tools/ is one scripts/regenerate runs.
for tool in "$root"/tools/make_*.py; do
  name=$(basename "$tool")
  grep -q "\"$name " "$root/scripts/regenerate" ||
    problems+=("tools/$name: a generator scripts/regenerate does not run")
done

declare -A generated=()
while IFS= read -r file; do
  generated[$file]=1
  if [ ! -f "$root/$file" ]; then
    problems+=("$file: generated but not in the repo")
  elif ! cmp -s "$scratch/$file" "$root/$file"; then
    problems+=("$file: differs from what its generator writes")
  fi
done < <(cd "$scratch" && find assets desktop -type f | sort)

handmade=()
while IFS= read -r line; do
  [[ -z $line || $line == \#* ]] || handmade+=("$line")
done <"$handmade_list"

is_handmade() {
  local pattern
  for pattern in "${handmade[@]}"; do
    # shellcheck disable=SC2053 # a line of the list may be a pattern
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

while IFS= read -r file; do
  [ -n "${generated[$file]:-}" ] && continue
  is_handmade "$file" || problems+=("$file: no generator writes it and it is not listed as hand-made")
done < <(cd "$root" && find assets desktop/icons -type f | sort)

for pattern in "${handmade[@]}"; do
  # A pattern that matches nothing stays as written, and is reported as missing.
  for file in "$root"/$pattern; do
    relative=${file#"$root"/}
    if [ ! -f "$file" ]; then
      problems+=("$relative: listed as hand-made in tools/handmade_assets.txt but missing")
    elif [ -n "${generated[$relative]:-}" ]; then
      problems+=("$relative: listed as hand-made in tools/handmade_assets.txt but generated")
    fi
  done
done

if [ ${#problems[@]} -gt 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  cat >&2 <<EOF

${#problems[@]} asset file(s) out of step with their generators or the hand-made list.
docs/assets.md says which tool writes each file and which are made by hand.
Run scripts/regenerate after changing a generator and commit what it writes; change a
generated file through its generator, not by hand; list a new hand-made file in
tools/handmade_assets.txt.
EOF
  exit 1
fi
echo "${#generated[@]} generated asset files match their generators"
