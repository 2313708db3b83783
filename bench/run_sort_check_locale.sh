#!/usr/bin/env bash
# run_sort_check.sh with the locale's comparison: corvane concord --sort
# --sort-order locale in en_US.UTF-8 on dict-gcide and the Debian handbook,
# checked exactly against ICU collation keys made in Python and compared with
# GNU sort in the locale (see run_sort_check.sh).
#
#   bash bench/run_sort_check_locale.sh [BUILD_DIR] [MB] [WORDS] [KEYS]
exec bash "$(dirname "$0")/run_sort_check.sh" --order locale "$@"
