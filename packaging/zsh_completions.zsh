# Prints the words zsh offers when Tab is pressed at the end of LINE, one a
# line (directories with a slash): an interactive zsh in a pseudo-terminal
# loads the completion functions of DIR, and every compadd call that adds
# matches is watched.
# Usage: zsh -f zsh_completions.zsh DIR LINE
zmodload zsh/zpty
local dir=$1 line=$2
local scratch=$(mktemp -d)
cat >$scratch/setup <<SETUP
PS1='> '
fpath=(${(q)dir} \$fpath)
autoload -Uz compinit && compinit -u -D
compadd() {
  # Calls that only collect matches (-O, -A, -D) add nothing to watch.
  if [[ \${(j: :)@} == *-[OAD]\\ * ]]; then builtin compadd "\$@"; return; fi
  local -a hits
  builtin compadd -O hits "\$@"
  local hit
  for hit in \${(Q)hits}; do [[ -d \$hit ]] && hit+=/; print -r -- \$hit; done >>$scratch/offered
  builtin compadd "\$@"
}
bindkey '^I' list-choices
: >$scratch/ready
SETUP

# Waits (at most 10 s) for the inner shell to make a file, reading what it
# writes to the terminal meanwhile (non-blocking: a prompt ends in no newline).
await() {
  local text tries=100
  until [[ -e $1 ]] || (( --tries == 0 )); do
    while zpty -r z text; do :; done
    sleep 0.1
  done
  [[ -e $1 ]]
}
zpty -b z zsh -f -i
zpty -w z "source $scratch/setup"
if await $scratch/ready; then
  zpty -w -n z "$line"$'\t'
  zpty -w -n z $'\C-u'
  zpty -w z ": >$scratch/done"
  await $scratch/done
fi
zpty -d z
[[ -e $scratch/offered ]] && sort -u $scratch/offered
rm -rf $scratch
