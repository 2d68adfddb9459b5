# A work folder is one run's alone (site_roundtrip): a used work folder is
# refused and left as it was; two runs started together with one new work
# folder give one save and one refusal, never a mixed work folder.
# Variables: OUTIL (site_roundtrip), SITE, SCRATCH (a folder emptied first).
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/utilise")
file(WRITE "${SCRATCH}/utilise/ancien.htm" "an earlier run's file")
execute_process(
  COMMAND "${OUTIL}" "${SITE}" "${SCRATCH}/utilise" "${SCRATCH}/sortie_utilise"
  OUTPUT_VARIABLE sortie_outil ERROR_VARIABLE erreurs_outil RESULT_VARIABLE code_outil)
if(NOT code_outil EQUAL 2 OR NOT erreurs_outil MATCHES "work folder is not empty")
  message(FATAL_ERROR "a used work folder was taken (${code_outil}): ${erreurs_outil}")
endif()
file(GLOB restes RELATIVE "${SCRATCH}/utilise" "${SCRATCH}/utilise/*")
if(NOT restes STREQUAL "ancien.htm" OR EXISTS "${SCRATCH}/sortie_utilise")
  message(FATAL_ERROR "the refused run wrote: ${restes}")
endif()

# Two runs at once. Each writes its exit code to a file of its own; neither
# feeds the other (a pipeline would end the first with SIGPIPE once the
# second, refused, has gone).
set(lancer "for n in 1 2; do
  { \"$1\" \"$2\" \"$3/partage\" \"$3/sortie$n\" >/dev/null 2>\"$3/erreurs$n\"; echo $? >\"$3/code$n\"; } &
done
wait")
execute_process(COMMAND sh -c "${lancer}" sh "${OUTIL}" "${SITE}" "${SCRATCH}")
file(STRINGS "${SCRATCH}/code1" code1)
file(STRINGS "${SCRATCH}/code2" code2)
file(READ "${SCRATCH}/erreurs1" erreurs1)
file(READ "${SCRATCH}/erreurs2" erreurs2)
set(codes "${code1};${code2}")
set(erreurs_outil "${erreurs1}${erreurs2}")
list(SORT codes)
if(NOT codes STREQUAL "0;2" OR NOT erreurs_outil MATCHES "work folder is (in use|not empty)")
  message(FATAL_ERROR "two runs with one work folder gave ${codes}: ${erreurs_outil}")
endif()
if(EXISTS "${SCRATCH}/sortie1" AND EXISTS "${SCRATCH}/sortie2")
  message(FATAL_ERROR "both runs saved")
endif()
