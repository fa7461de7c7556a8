# Every catalogue of po/ is complete: msgfmt --check passes, no message is
# untranslated or fuzzy, and each holds every text of po/orvalis.pot.
# Called with -DMSGFMT=... -DMSGCMP=... -DPO_DIR=...
file(STRINGS "${PO_DIR}/LINGUAS" languages REGEX "^[a-zA-Z_@]+$")
if(NOT languages)
    message(FATAL_ERROR "po/LINGUAS names no language")
endif()
set(faults "")
foreach(language IN LISTS languages)
    execute_process(COMMAND "${MSGFMT}" --check --statistics -o /dev/null "${PO_DIR}/${language}.po"
                    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE report)
    if(NOT status EQUAL 0 OR report MATCHES "untranslated|fuzzy")
        string(APPEND faults "${language}.po: ${report}\n")
    endif()
    execute_process(COMMAND "${MSGCMP}" "${PO_DIR}/${language}.po" "${PO_DIR}/orvalis.pot"
                    RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE report)
    if(NOT status EQUAL 0)
        string(APPEND faults "${language}.po lacks texts of orvalis.pot: ${report}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}")
endif()
message(STATUS "complete: ${languages}")
