# bash completion for vornak                                -*- shell-script -*-

# The ports the link commands take: Com1 to Com4, named as the ports file
# spells them where it names them, found where the program looks for it.
_vornak_ports()
{
    local file line key n named=
    if [[ ${XDG_CONFIG_HOME-} == /* ]]; then
        file=$XDG_CONFIG_HOME/vornak/ports
    else
        file=${HOME-}/.config/vornak/ports
    fi
    if [[ -r $file && -f $file ]]; then
        while IFS= read -r line || [[ -n $line ]]; do
            line=${line#"${line%%[![:space:]]*}"}
            [[ $line == \#* || $line != *=* ]] && continue
            key=${line%%=*}
            key=${key%"${key##*[![:space:]]}"}
            if [[ $key == [Cc][Oo][Mm][1-4] && ${line#*=} == *[![:space:]]* ]]; then
                printf '%s\n' "$key"
                named+=" ${key^^}"
            fi
        done < "$file"
    fi
    for n in 1 2 3 4; do
        [[ $named == *COM$n* ]] || printf '%s\n' "COM$n"
    done
}

_vornak()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local mode= word i ended=
    for (( i = 1; i < COMP_CWORD; i++ )); do
        word=${COMP_WORDS[i]}
        case $word in
            --) ended=1; break ;;
            --text|--pack|--check|--send|--receive|--capture) mode=$word ;;
        esac
    done

    if [[ -z $ended ]]; then
        # "--port=" arrives as three words where = breaks words (the default).
        if [[ $prev == --port || ( $prev == = && ${COMP_WORDS[COMP_CWORD-2]} == --port ) ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$(_vornak_ports)" -- "$cur")
            return
        fi
        [[ $prev == --timeout || ( $prev == = && ${COMP_WORDS[COMP_CWORD-2]} == --timeout ) ]] && return
        if [[ $cur == -* ]]; then
            local options
            case $mode in
                '') options='--text --pack --tokens --check --send --receive --capture
                             --port --timeout --help --version --' ;;
                --pack) options='--tokens --' ;;
                --send|--receive|--capture) options='--port --timeout --' ;;
                *) options='--' ;;
            esac
            mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
            return
        fi
    fi

    compopt -o filenames 2>/dev/null
    case $mode in
        --receive)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        --send)
            mapfile -t COMPREPLY < <(compgen -f -X '!*.85[A-Za-z]' -- "$cur"; compgen -d -- "$cur") ;;
        --capture)
            mapfile -t COMPREPLY < <(compgen -f -X '!*.[Pp][Nn][Gg]' -- "$cur"
                                     compgen -f -X '!*.[Pp][Bb][Mm]' -- "$cur"
                                     compgen -d -- "$cur") ;;
        *)
            # The editor, --text, --pack and --check: programs and text files.
            mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    esac
}
complete -F _vornak vornak
