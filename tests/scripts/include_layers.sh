#!/bin/bash
# The folders of src/ are layers, each including only its own and lower ones:
# frontend, then diagnostics and book side by side, then search, eval, board.
set -u
source_dir=$2/../src
rank() {
    case $1 in
        frontend) echo 4 ;;
        diagnostics | book) echo 3 ;;
        search) echo 2 ;;
        eval) echo 1 ;;
        board) echo 0 ;;
        *) echo unknown ;;
    esac
}
failed=0
cd "$source_dir" || exit 1
for file in */*.h */*.cpp; do
    folder=${file%%/*}
    own=$(rank "$folder")
    if [ "$own" = unknown ]; then
        echo "FAIL: $file: folder $folder has no layer"
        failed=1
        continue
    fi
    while read -r included; do
        target=${included%%/*}
        [ "$target" = "$folder" ] && continue
        other=$(rank "$target")
        if [ "$other" = unknown ] || [ "$other" -ge "$own" ]; then
            echo "FAIL: $file includes $included"
            failed=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done
[ "$failed" = 0 ] && echo "every include points to its own or a lower folder"
exit "$failed"
