# Run by CPack after it has staged the files and before it writes the
# package: every directory gets the permissions Debian expects, whatever
# the umask of the one who runs cpack, and the program loses the comment
# section the C runtime's objects bring, which stripping leaves.
file(GLOB_RECURSE directories LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(directory IN LISTS directories)
    if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
        file(CHMOD "${directory}" DIRECTORY_PERMISSIONS
             OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/pontmatrix")
foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
