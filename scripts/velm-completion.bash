# Bash completion for velm: commands, then each command's options as its own --help lists
# them, then file names. Source it, or install it as /usr/share/bash-completion/completions/velm.
_velm() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local velm=${COMP_WORDS[0]}
  if [ "$COMP_CWORD" -eq 1 ]; then
    local commands
    commands=$("$velm" --help 2>/dev/null | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }')
    mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    local options
    options=$("$velm" "${COMP_WORDS[1]}" --help 2>/dev/null |
      grep -oE '^ +(-[a-zA-Z],)?--[a-z-]+' | sed -E 's/^ +(-[a-zA-Z],)?//')
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _velm velm
