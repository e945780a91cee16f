# Run by CPack on the staged files: a package without its manual page (no
# help2man at the build) is refused rather than made.
file(GLOB_RECURSE VORNAK_MAN_PAGES "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/vornak.1*")
if(NOT VORNAK_MAN_PAGES)
  message(FATAL_ERROR "no manual page to package: install help2man (Debian: apt-get install "
                      "help2man) and build again")
endif()
