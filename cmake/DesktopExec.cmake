# The Exec value of a desktop entry that runs `program` (an absolute path) with no arguments, escaped as
# the desktop entry format reads it back: a reader first undoes the string escapes of the value, then the
# quoting of the argument, then the field codes. So the path is written with every literal % doubled (%%
# is no field code), quoted as one argument (in double quotes, a backslash before ", `, $ and \), and the
# whole value string-escaped (\\ for each backslash, \n, \t and \r for those characters). A backslash in
# the path thus takes four in the file, a dollar sign \\$.
function(zel_desktop_exec out program)
    set(value "${program}")
    string(REPLACE "%" "%%" value "${value}")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "`" "\\`" value "${value}")
    string(REPLACE "$" "\\$" value "${value}")
    set(value "\"${value}\"")
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
