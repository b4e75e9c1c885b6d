# What `cmake --install` puts on a desktop: the program, its desktop entry, its
# icon and its AppStream metadata, all named after TAMCAL_APP_ID, and its manual
# page, copyright and changelog. The program
# knows an installed copy by the desktop entry beside its bin/ folder and keeps
# its data in the user's data folder then.
include(GNUInstallDirs)

install(TARGETS tamcal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAMCAL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAMCAL_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAMCAL_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/${TAMCAL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in gzipped, without a name or a time in
# the gzip header, so that the same sources give the same package.
function(tamcal_gzipped source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
set(docFolder ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/data/tamcal.1.in ${docFolder}/tamcal.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${docFolder}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${docFolder}/copyright @ONLY)
tamcal_gzipped(${docFolder}/tamcal.1 ${docFolder}/tamcal.1.gz)
tamcal_gzipped(${docFolder}/changelog ${docFolder}/changelog.gz)
add_custom_target(tamcal_docs ALL DEPENDS ${docFolder}/tamcal.1.gz ${docFolder}/changelog.gz)

install(FILES ${docFolder}/tamcal.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's name, not the project's: Debian looks for them under it.
install(FILES ${docFolder}/copyright ${docFolder}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamcal)
