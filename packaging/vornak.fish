# fish completion for vornak

# Com1 to Com4 with the device behind each: the ports file's (as it spells
# the name), else the default serial device.
function __vornak_ports
    set -l file ~/.config/vornak/ports
    if string match -q '/*' -- "$XDG_CONFIG_HOME"
        set file $XDG_CONFIG_HOME/vornak/ports
    end
    set -l named
    if test -f $file -a -r $file
        for line in (string trim -- (cat $file))
            string match -q '#*' -- $line; and continue
            set -l parts (string split -m 1 '=' -- $line)
            test (count $parts) -eq 2; or continue
            set -l key (string trim -- $parts[1])
            set -l value (string trim -- $parts[2])
            if string match -qir '^com[1-4]$' -- $key; and test -n "$value"
                printf '%s\t%s\n' $key $value
                set -a named (string upper -- $key)
            end
        end
    end
    for n in 1 2 3 4
        contains COM$n $named; or printf 'COM%s\t/dev/ttyS%s\n' $n (math $n - 1)
    end
end

# The mode option on the line, if any.
function __vornak_mode
    for word in (commandline -opc)[2..-1]
        switch $word
            case --
                return
            case --text --pack --check --send --receive --capture
                echo $word
                return
        end
    end
end

# Files whose names match a regular expression (any case), and directories.
function __vornak_files_like --argument-names regex
    set -l files (complete -C "__fish_command_without_completions "(string escape -- (commandline -ct)))
    string match -ier -- $regex $files
    string match -er -- '/$' $files
end

function __vornak_no_mode
    test -z (__vornak_mode)
end

function __vornak_mode_is
    contains -- (__vornak_mode) $argv
end

complete -c vornak -f
complete -c vornak -n __vornak_no_mode -l text -d 'Print a program as UTF-8 text'
complete -c vornak -n __vornak_no_mode -l pack -d 'Build a program file from UTF-8 text'
complete -c vornak -n '__vornak_no_mode; or __vornak_mode_is --pack' -l tokens -d 'With --pack: write the token form'
complete -c vornak -n __vornak_no_mode -l check -d 'Check programs and print each finding'
complete -c vornak -n __vornak_no_mode -l send -d 'Send files to the calculator'
complete -c vornak -n __vornak_no_mode -l receive -d 'Write what the calculator sends into a directory'
complete -c vornak -n __vornak_no_mode -l capture -d "Save the calculator's screen as PNG or PBM"
complete -c vornak -n '__vornak_no_mode; or __vornak_mode_is --send --receive --capture' -l port -x -a '(__vornak_ports)' -d "The link's port"
complete -c vornak -n '__vornak_no_mode; or __vornak_mode_is --send --receive --capture' -l timeout -x -d "Seconds to wait for the calculator's first answer"
complete -c vornak -n __vornak_no_mode -s h -l help -d 'Print the usage text'
complete -c vornak -n __vornak_no_mode -l version -d 'Print the version'

# Arguments: directories after --receive, variable files after --send,
# pictures after --capture, programs and text files elsewhere.
complete -c vornak -n '__vornak_mode_is --receive' -x -a '(__fish_complete_directories (commandline -ct))'
complete -c vornak -n '__vornak_mode_is --send' -x -a '(__vornak_files_like "\\.85[a-z]\$")'
complete -c vornak -n '__vornak_mode_is --capture' -x -a '(__vornak_files_like "\\.(?:png|pbm)\$")'
complete -c vornak -n 'not __vornak_mode_is --receive --send --capture' -F
