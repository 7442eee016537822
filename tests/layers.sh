#!/usr/bin/env bash
# The layers of src/, bottom to top: a file may include only headers of its own layer and of
# the layers below it. Prints each include that goes up and fails when there is one.
set -u
src=$(cd "${1:-$(dirname "$0")/../src}" && pwd)
order=(base contest geography accounting reader report export run)
rank() {
  local i
  for i in "${!order[@]}"; do [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
bad=0 files=0
while IFS= read -r -d '' f; do
  rel=${f#"$src"/}
  layer=${rel%%/*}
  [ "$layer" = "$rel" ] && layer=run  # main.cpp sits on top, beside run/
  own=$(rank "$layer")
  if [ "$own" -lt 0 ]; then echo "$rel: in no layer (${order[*]})"; bad=$((bad + 1)); continue; fi
  files=$((files + 1))
  while IFS= read -r inc; do
    to=${inc%%/*}
    [ "$to" = "$inc" ] && continue  # a header of the same folder, named without one
    r=$(rank "$to")
    if [ "$r" -lt 0 ] || [ "$r" -gt "$own" ]; then
      echo "$rel includes $inc: $layer may include only ${order[*]:0:$((own + 1))}"
      bad=$((bad + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
# The wide reads (SSE intrinsics and their headers) live in base/ only, behind named operations.
wide=$(grep -rlE '_mm_|_mm256_|mmintrin|__SSE2__|__AVX|gnu::target|__builtin_cpu' "$src" --include='*.h' --include='*.cpp' | grep -v "^$src/base/")
for f in $wide; do echo "${f#"$src"/}: wide reads outside base/"; bad=$((bad + 1)); done
# The text report is report/'s alone: the document, the page and the formats to come are export/'s.
exports=$(grep -rlE 'nlohmann|<svg|<html' "$src/report" --include='*.h' --include='*.cpp')
for f in $exports; do echo "${f#"$src"/}: an export in report/"; bad=$((bad + 1)); done
echo "layers: $files files, $bad includes that go up, wide reads outside base/ or exports in report/"
[ "$bad" -eq 0 ]
