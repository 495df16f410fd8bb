# make install: the programs, the desktop entry with its icon, and (where it is
# built) the Python module, in the places Debian looks for them under the prefix.
include(GNUInstallDirs)
foreach(program condotto condotto-run condotto-export condotto-compare condotto-sweep)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET condotto)
  install(FILES ${CMAKE_SOURCE_DIR}/data/condotto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/condotto.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
