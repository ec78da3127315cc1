#!/bin/bash
# The folders of src/ are layers, each including only its own and lower ones:
# frontend, then diagnostics and book side by side, then search, then eval and syzygy side by
# side, then board. Inside each folder no files include each other in a circle, a source and
# its header taken as one.
set -u
source_dir=$2/../src
rank() {
    case $1 in
        frontend) echo 4 ;;
        diagnostics | book) echo 3 ;;
        search) echo 2 ;;
        eval | syzygy) echo 1 ;;
        board) echo 0 ;;
        *) echo unknown ;;
    esac
}
includes() {  # includes FILE: the files it includes
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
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
    done < <(includes "$file")
done
for folder in frontend diagnostics book search eval syzygy board; do
    # "a b" for each include of b's header in a's source or header.
    pairs=$(for file in "$folder"/*.h "$folder"/*.cpp; do
        own=$(basename "${file%.*}")
        while read -r included; do
            other=$(basename "${included%.*}")
            if [ "${included%%/*}" = "$folder" ] && [ "$other" != "$own" ]; then
                echo "$own $other"
            fi
        done < <(includes "$file")
    done)
    if ! circle=$(echo "$pairs" | tsort 2>&1 > /dev/null); then
        echo "FAIL: files of $folder/ include each other in a circle:" \
            $(echo "$circle" | sed -n '2,/contains a loop/ s/^tsort: \([a-z0-9_]*\)$/\1/p')
        failed=1
    fi
done
[ "$failed" = 0 ] && echo "every include points to its own or a lower folder, and none in a circle"
exit "$failed"
