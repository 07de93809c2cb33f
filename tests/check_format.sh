#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says; skipped (77)
# when clang-format is not installed.
set -u
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "skipped: no clang-format"; exit 77; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror $files
