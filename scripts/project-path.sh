#!/usr/bin/env bash
# project-path.sh: sourced by the scripts that start a program in a project folder.
# kestrel_project_path_usable SCRIPT FOLDER: true when the programs can name FOLDER. They name their
# files in Shift-JIS (the code page of Wine's Japanese locale): a path with a character that
# Shift-JIS lacks ("é", most emoji) reaches them with another character or "?" in its place, where no
# file of the folder can be opened or made. Such a folder is told on standard error, naming it and
# why, and false is returned.
kestrel_project_path_usable() {
  local script=$1 folder
  folder=$(realpath -m "$2")
  if ! printf '%s' "$folder" | iconv -f UTF-8 -t CP932 >/dev/null 2>&1; then
    echo "$script: $folder: the folder's path holds a character that the programs cannot name" \
      "(they name files in Shift-JIS); choose or rename a folder whose path has none" >&2
    return 1
  fi
}
