# The scenario type as a file manager sees it: the shared-mime-info package builds a database from it without a
# complaint, the database maps *.mvs to the type with the program's icon, and the desktop file offers the program
# for that type.
# -DMIME_FILE= -DMIME_TYPE= -DDESKTOP_FILE= -DUPDATE_MIME_DATABASE= -DXMLLINT= -DWORK_DIR=
function(fail text)
    message(FATAL_ERROR "${text}")
endfunction()

if(XMLLINT)
    execute_process(COMMAND ${XMLLINT} --noout ${MIME_FILE} RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        fail("${MIME_FILE} is not well-formed XML:\n${errors}")
    endif()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/packages)
file(COPY ${MIME_FILE} DESTINATION ${WORK_DIR}/packages)
# Built where the data folders are looked up, so the tool has nothing to note beside real problems.
get_filename_component(dataHome ${WORK_DIR} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${dataHome} ${UPDATE_MIME_DATABASE} ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    fail("update-mime-database refuses ${MIME_FILE} (${result}):\n${output}${errors}")
endif()

if(NOT EXISTS ${WORK_DIR}/${MIME_TYPE}.xml)
    fail("the database holds no ${MIME_TYPE}")
endif()
file(READ ${WORK_DIR}/globs2 globs)
if(NOT globs MATCHES ":${MIME_TYPE}:\\*\\.mvs")
    fail("*.mvs is not mapped to ${MIME_TYPE}:\n${globs}")
endif()
file(READ ${WORK_DIR}/icons icons)
if(NOT icons MATCHES "${MIME_TYPE}:")
    fail("${MIME_TYPE} has no icon:\n${icons}")
endif()
file(READ ${WORK_DIR}/${MIME_TYPE}.xml described)
if(NOT described MATCHES "<comment>Marvento-Einstellungen</comment>")
    fail("${MIME_TYPE} has no German comment:\n${described}")
endif()

file(READ ${DESKTOP_FILE} desktop)
if(NOT desktop MATCHES "\nMimeType=([^\n]*;)?${MIME_TYPE};")
    fail("${DESKTOP_FILE} does not offer the program for ${MIME_TYPE}")
endif()
if(NOT desktop MATCHES "\nExec=[^\n]* %f")
    fail("${DESKTOP_FILE} does not pass the file to the program")
endif()
