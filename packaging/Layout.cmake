# Where an installed game lies, chosen before the program is built: the program finds its files
# by the path from its own folder to theirs (QUILMARE_INSTALLED_DATA), so a moved prefix and a
# DESTDIR tree work as installed. Install.cmake lays the files out there.
include(GNUInstallDirs)

set(QUILMARE_INSTALL_GAMESDIR games CACHE STRING "Folder under the prefix for the program (Debian keeps games in games/)")
set(QUILMARE_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/quilmare
    CACHE STRING "Folder under the prefix for the game's read-only files")
foreach(dir GAMESDIR DATADIR)
  if(IS_ABSOLUTE ${QUILMARE_INSTALL_${dir}})
    set(QUILMARE_FULL_${dir} ${QUILMARE_INSTALL_${dir}})
  else()
    set(QUILMARE_FULL_${dir} ${CMAKE_INSTALL_PREFIX}/${QUILMARE_INSTALL_${dir}})
  endif()
endforeach()
file(RELATIVE_PATH QUILMARE_INSTALLED_DATA ${QUILMARE_FULL_GAMESDIR} ${QUILMARE_FULL_DATADIR})
