# Run by cpack on the staged files before it packs them: strips the executables as Debian's
# dh_strip does, debugging symbols and the .comment and .note sections, which a plain strip keeps.
file(GLOB executables ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*)
foreach(executable ${executables})
  execute_process(COMMAND ${CPACK_GLASSWING_STRIP} --remove-section=.comment --remove-section=.note ${executable}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
