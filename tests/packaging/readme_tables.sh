#!/usr/bin/env bash
# readme_tables.sh MANUAL_GEN SOURCE_DIR
# The option and exit-status tables of README.md and docs/host.md are the ones manual_gen
# writes from host/core/option_table.cpp (after a change there: manual_gen tables FILE...).
source "$(dirname "$0")/common.sh"
cd "$2"
"$1" check README.md docs/host.md
echo "README.md and docs/host.md list the options as --help does"
