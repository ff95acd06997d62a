# What a source file includes: the names between the quotes or the angle
# brackets of its #include lines, in order (the layer checks read them).
function(LeerInclusiones archivo resultado)
    file(STRINGS ${archivo} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(incluidos)
    foreach(l ${lineas})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" inc "${l}")
        list(APPEND incluidos "${inc}")
    endforeach()
    set(${resultado} "${incluidos}" PARENT_SCOPE)
endfunction()
