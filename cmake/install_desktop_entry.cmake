# Runs at install time, when the prefix is final (`cmake --install --prefix P`, or /usr
# inside the Debian package): writes the desktop entry, whose Path= must name the
# installed data folder because the game reads "bmp" from its current directory.
# Set by cmake/install.cmake before this runs: KVADREL_DESKTOP_TEMPLATE,
# KVADREL_INSTALL_BINDIR, KVADREL_INSTALL_DATADIR, KVADREL_STAGING_DIR.

function(KvadrelFullPath dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

KvadrelFullPath("${KVADREL_INSTALL_BINDIR}" bindir)
KvadrelFullPath("${KVADREL_INSTALL_DATADIR}" datadir)

# Characters that would need the desktop entry's two levels of escaping are refused
# rather than written half right; a space or the like only needs quotes.
set(program "${bindir}/kvadrel")
set(KVADREL_DESKTOP_PATH "${datadir}/kvadrel")
foreach(value IN ITEMS "${program}" "${KVADREL_DESKTOP_PATH}")
  if(value MATCHES "[\"`$\\\\%\n\r\t]")
    message(FATAL_ERROR "The desktop entry cannot name \"${value}\": "
                        "install under a prefix without \" ` $ \\ % or control characters")
  endif()
endforeach()
if(program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(KVADREL_DESKTOP_EXEC "${program}")
else()
  set(KVADREL_DESKTOP_EXEC "\"${program}\"")
endif()

# A folder of its own for each destination, so that two installs running at once
# (a test and the package build) do not write the same file.
string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staging "${KVADREL_STAGING_DIR}/${key}")
configure_file("${KVADREL_DESKTOP_TEMPLATE}" "${staging}/kvadrel.desktop" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${staging}/kvadrel.desktop")
file(REMOVE_RECURSE "${staging}")
