# Saves a fixture site with site_roundtrip and compares everything it leaves,
# byte for byte, with the expected files:
#   ATTENDU/rapport.txt   the report and page lines (the output folder's path
#                         written as <sortie>)
#   ATTENDU/travail/...   the work folder after the analysis and the save
#   ATTENDU/sortie/...    the saved site
# Variables: OUTIL (site_roundtrip), SITE, ATTENDU, SCRATCH (a folder emptied
# first), OPTIONS (more arguments, ";"-separated). With REGENERER=1 the
# expected files are written from this run instead of being compared.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
  COMMAND "${OUTIL}" "${SITE}" "${SCRATCH}/travail" "${SCRATCH}/sortie" ${OPTIONS}
  OUTPUT_VARIABLE sortie_outil ERROR_VARIABLE erreurs_outil RESULT_VARIABLE code_outil)
if(NOT code_outil EQUAL 0)
  message(FATAL_ERROR "site_roundtrip failed (${code_outil}): ${erreurs_outil}")
endif()
string(REPLACE "${SCRATCH}/sortie" "<sortie>" sortie_outil "${sortie_outil}")
file(WRITE "${SCRATCH}/rapport.txt" "${sortie_outil}")

if(REGENERER)
  file(REMOVE_RECURSE "${ATTENDU}")
  file(MAKE_DIRECTORY "${ATTENDU}")
  file(COPY "${SCRATCH}/rapport.txt" "${SCRATCH}/travail" "${SCRATCH}/sortie"
       DESTINATION "${ATTENDU}")
  return()
endif()

set(differences "")
foreach(partie travail sortie)
  file(GLOB_RECURSE obtenus RELATIVE "${SCRATCH}/${partie}" "${SCRATCH}/${partie}/*")
  file(GLOB_RECURSE attendus RELATIVE "${ATTENDU}/${partie}" "${ATTENDU}/${partie}/*")
  list(SORT obtenus)
  list(SORT attendus)
  if(NOT obtenus STREQUAL attendus)
    string(APPEND differences "${partie}: files ${obtenus}\n  expected ${attendus}\n")
  endif()
  foreach(fichier IN LISTS attendus)
    if(EXISTS "${SCRATCH}/${partie}/${fichier}")
      execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                              "${SCRATCH}/${partie}/${fichier}" "${ATTENDU}/${partie}/${fichier}"
                      RESULT_VARIABLE different)
      if(different)
        string(APPEND differences "${partie}/${fichier} differs\n")
      endif()
    endif()
  endforeach()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
                        "${SCRATCH}/rapport.txt" "${ATTENDU}/rapport.txt"
                RESULT_VARIABLE different)
if(different)
  string(APPEND differences "rapport.txt differs:\n${sortie_outil}")
endif()
if(differences)
  message(FATAL_ERROR "the save differs from ${ATTENDU} (actual files in ${SCRATCH}):\n"
                      "${differences}")
endif()
