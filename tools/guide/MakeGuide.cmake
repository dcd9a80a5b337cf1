# Runs tevaka-guide for one guide; a failure is a warning, never a build error.
# The stamp is written only on success, so a failed guide is tried again by
# the next build.
execute_process(COMMAND ${TOOL} ${IN} ${OUT}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 180)
if(result EQUAL 0)
  file(TOUCH ${STAMP})
else()
  message(WARNING "The user guide ${OUT} was not made (${result}): ${output}")
  file(REMOVE ${STAMP})
endif()
