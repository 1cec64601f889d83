#!/usr/bin/env bash
# Installs a build under a prefix, or removes what the last install put there.
#   bash scripts/install-tree.sh install BUILD PREFIX    (honours DESTDIR)
#   bash scripts/install-tree.sh uninstall BUILD
# The install records, beside CMake's list of installed files (BUILD/install_manifest.txt, paths
# without DESTDIR), the DESTDIR it used (BUILD/install_destdir.txt) and the folders it had to
# create (BUILD/install_created_dirs.txt); the uninstall removes the files on the list, then
# those folders where they are left empty, and nothing else.
set -euo pipefail

mode=${1:?install or uninstall}
build=${2:?build folder}
manifest=$build/install_manifest.txt
created=$build/install_created_dirs.txt
destdir_record=$build/install_destdir.txt

install_tree() {
  local prefix=${1:?prefix} destdir=${DESTDIR:-}
  case $prefix in /*) ;; *) echo "install: PREFIX must be an absolute path, not '$prefix'" >&2; exit 2 ;; esac
  if [ -n "$destdir" ]; then
    destdir=$(realpath -m -- "$destdir")
  fi
  # A dry run into a scratch folder shows which folders the install needs.
  local scratch
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN
  DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
  (cd "$scratch" && find . -mindepth 1 -type d | sed 's|^\.||') |
    while IFS= read -r dir; do
      [ -d "$destdir$dir" ] || printf '%s\n' "$destdir$dir"
    done >"$created.new"
  # Folders this install creates, added to those an earlier install into the same place created.
  if [ -f "$created" ]; then sort -u "$created" "$created.new" -o "$created.new"; fi
  mv "$created.new" "$created"
  printf '%s\n' "$destdir" >"$destdir_record"
  DESTDIR=$destdir cmake --install "$build" --prefix "$prefix"
}

uninstall_tree() {
  if [ ! -f "$manifest" ]; then
    echo "uninstall: nothing installed from $build (no $manifest)"
    return
  fi
  local file dir destdir=""
  [ -f "$destdir_record" ] && destdir=$(cat "$destdir_record")
  while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    file=$destdir$file
    if [ -e "$file" ] || [ -L "$file" ]; then
      rm -f -- "$file"
      echo "-- Removed: $file"
    fi
  done <"$manifest"
  # Deepest first, so a folder's sub-folders go before it.
  if [ -f "$created" ]; then
    sort -r "$created" | while IFS= read -r dir; do
      rmdir -- "$dir" 2>/dev/null || true
    done
  fi
  rm -f -- "$manifest" "$created" "$destdir_record"
}

case $mode in
  install) install_tree "${3:-}" ;;
  uninstall) uninstall_tree ;;
  *) echo "install-tree: unknown mode '$mode' (install or uninstall)" >&2; exit 2 ;;
esac
