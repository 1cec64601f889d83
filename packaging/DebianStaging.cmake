# Run by CPack on the staged install before it makes the Debian package: Debian's documentation
# layout (the copyright file, the changelog and the manual page compressed) and the plug-in
# binaries stripped. A plain `make install` keeps the uncompressed files and the licence text.

set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${root})
  message(FATAL_ERROR "velm package: no staged install at ${root}")
endif()

function(velm_gzip file)
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "velm package: cannot compress ${file}")
  endif()
endfunction()

set(doc ${root}/${CPACK_VELM_DOCDIR})
# The copyright file holds the licence terms and points to Debian's copy of the GPL text.
file(REMOVE ${doc}/LICENSE)
configure_file(${CPACK_VELM_COPYRIGHT} ${doc}/copyright COPYONLY)
configure_file(${CPACK_VELM_CHANGELOG} ${doc}/changelog COPYONLY)
velm_gzip(${doc}/changelog)

file(GLOB pages ${root}/${CPACK_VELM_MANDIR}/man1/*.1)
foreach(page ${pages})
  velm_gzip(${page})
endforeach()

# Plug-in bundles are installed as folders of files, which CPack's own stripping leaves alone;
# the program keeps a comment section it does not need.
file(GLOB_RECURSE binaries ${root}/lib/*.so ${root}/lib/*.clap)
file(GLOB programs ${root}/bin/*)
list(APPEND binaries ${programs})
foreach(binary ${binaries})
  execute_process(COMMAND strip --strip-unneeded --remove-section=.comment
                          --remove-section=.note ${binary} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "velm package: cannot strip ${binary}")
  endif()
endforeach()
