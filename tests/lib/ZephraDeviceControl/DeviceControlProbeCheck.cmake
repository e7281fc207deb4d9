# Runs tz8-devicecontrol-probe twice in a fresh folder and checks what it leaves behind.
#   cmake -DPROBE=<program> -DDATA_DIR=<definitions' parent> -DWORK_DIR=<scratch> -P <this file>
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(user "${WORK_DIR}/user data")
file(WRITE "${WORK_DIR}/SystemSetting.ini"
  "[ProductInfo]\nApplicationType = EDITOR\n\n[Setting]\nSystemDataPath = ${DATA_DIR}\nUserDataPath = ${user}\n")

# The probe's own data location: the loader's temporary folder, where bank changes hold their
# files, must not be the one of the user or of other tests running meanwhile.
set(ENV{XDG_DATA_HOME} "${WORK_DIR}/share")

function(run_probe label)
  execute_process(COMMAND "${PROBE}" ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" TIMEOUT 90
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${label}: exit ${result}\n${output}\n${errors}")
  endif()
  foreach(line "MMSState=1" "MMSState=0" "[i] ZephraDeviceControlThread::SheetVersion=")
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${label}: no '${line}' in the output\n${output}")
    endif()
  endforeach()
  string(FIND "${output}" "Cannot build 'MMS Field" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${label}: a definition did not build\n${output}")
  endif()
endfunction()

function(expect_files)
  foreach(file "preset_copied" "Current/CurrentBackupFile.bup" "CurrentList/CurrentListBackupFile.bup"
      "CurrentUnloadable/CurrentUnloadableBackupFile.bup" "System/SystemBackupFile.bup")
    if(NOT EXISTS "${user}/${file}")
      message(FATAL_ERROR "missing ${user}/${file}")
    endif()
    if(NOT file STREQUAL "preset_copied" AND NOT EXISTS "${user}/${file}.old")
      message(FATAL_ERROR "missing ${user}/${file}.old")
    endif()
  endforeach()
endfunction()

run_probe("first start")
expect_files()
# A second start keeps the folders: a file of the user's survives it.
file(WRITE "${user}/Current/kept.txt" "kept")
run_probe("second start" --mixer-type 6)
expect_files()
if(NOT EXISTS "${user}/Current/kept.txt")
  message(FATAL_ERROR "the second start reset the user-data folders")
endif()

execute_process(COMMAND "${PROBE}" --mixer-type 7 WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 2)
  message(FATAL_ERROR "a bad mixer type gave exit ${result}, not 2")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
