# Run by CPack after it has installed into its staging folder and before it packs the
# Debian package: what Debian asks of a package's documentation and `cmake --install` does
# not do. Compresses the manual pages, writes the native changelog from the version and
# adds the machine-readable copyright file.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${root}/share/man/man1")
    message(FATAL_ERROR "DebianDocs: no manual pages under ${root}")
endif()

function(gzip_file path)
    # -n keeps the name and time out of the header, so the package is reproducible.
    execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "DebianDocs: gzip ${path} failed")
    endif()
endfunction()

file(GLOB pages "${root}/share/man/man1/*.1")
foreach(page IN LISTS pages)
    gzip_file("${page}")
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
# Honours SOURCE_DATE_EPOCH, as Debian's reproducible builds set it.
string(TIMESTAMP when "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
     "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${when}\n")
gzip_file("${doc}/changelog")

file(READ "${CPACK_NURISEM_COPYRIGHT}" copyright)
string(REPLACE "@MAINTAINER@" "${CPACK_DEBIAN_PACKAGE_MAINTAINER}" copyright "${copyright}")
file(WRITE "${doc}/copyright" "${copyright}")
file(CHMOD "${doc}/copyright" "${doc}/changelog.gz" PERMISSIONS OWNER_READ OWNER_WRITE
     GROUP_READ WORLD_READ)
