#!/usr/bin/env bash
# Lists every include of the program's own code that points the wrong way: from a lower folder into a higher one,
# between the subsystems that stand side by side, or from a library without widgets into a ui/ folder. Prints
# nothing and exits 0 when every include points down; otherwise prints one line per include and exits 1.
#
#   platform <- foundation <- data <- model <- (sheets, scanning, reporting, conversion) <- shell
#   tools/parse and service stand on foundation and platform; of service, the shell includes only its C API.
#   tools/definitionarchive stands on the model and the scanning's decode files.
#
# A program's main.cpp is no library: it may include the ui/ folders its program links.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(platform foundation data model sheets scanning reporting conversion shell tools/parse tools/definitionarchive
    service)
present=()
for folder in "${folders[@]}"; do
    [[ -d $folder ]] && present+=("$folder")
done

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${present[@]}" \
    | awk '
    BEGIN {
        below_model = "platform foundation data model"
        may["platform"] = "platform"
        may["foundation"] = "platform foundation"
        may["data"] = "platform foundation data"
        may["model"] = below_model
        may["sheets"] = below_model " sheets"
        may["scanning"] = below_model " scanning"
        may["reporting"] = below_model " reporting"
        may["conversion"] = below_model " conversion"
        may["shell"] = below_model " sheets scanning reporting conversion shell service/CorbelinApi.h"
        may["tools/parse"] = "platform foundation tools/parse"
        may["tools/definitionarchive"] = below_model " scanning tools/definitionarchive"
        may["service"] = "platform foundation service"
        found = 0
    }

    # The folder of a path ("tools/parse" counts as one), or "" outside the program folders.
    function folder_of(path,    top) {
        if (path ~ /^tools\/(parse|definitionarchive)\//) {
            top = path
            sub(/^tools\//, "", top)
            sub(/\/.*/, "", top)
            return "tools/" top
        }
        top = path
        sub(/\/.*/, "", top)
        return (top in may && path ~ /\//) ? top : ""
    }

    function allowed(from, target,    n, entries, i) {
        n = split(may[from], entries, " ")
        for (i = 1; i <= n; i++) {
            if (target == entries[i] || index(target, entries[i] "/") == 1) {
                return 1
            }
        }
        return 0
    }

    {
        file = $0
        sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest
        sub(/:.*/, "", line)
        target = rest
        sub(/^[^"]*"/, "", target)
        sub(/".*/, "", target)
        from = folder_of(file)
        to = folder_of(target)
        if (to == "") {
            next # a generated header (ui_X.h) or another library
        }
        if (!allowed(from, target)) {
            printf "%s:%s: includes \"%s\": %s may not include %s\n", file, line, target, from, to
            found = 1
        } else if (target ~ /\/ui\// && file !~ /\/ui\// && file !~ /(^|\/)main\.cpp$/) {
            printf "%s:%s: includes \"%s\": a library without widgets may not include a ui/ folder\n", file, line, target
            found = 1
        }
    }

    END {
        exit found
    }'
