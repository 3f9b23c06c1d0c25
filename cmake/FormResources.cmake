# orvanta_form_resources(NAME name FORMS text...): converts the form texts at build time
# (scripts/form_resource.py) into their binary streams and an .rc that holds each as RCDATA
# named by its form class in upper case. Sets <name>_RC to that .rc and makes the target
# <name> that builds it. A static library's resources do not reach the module it is linked into,
# so the .rc is a source of every final module that builds one of the forms; a syntax error in
# a text fails the build with the file and line.
function(orvanta_form_resources)
  cmake_parse_arguments(F "" "NAME" "FORMS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/forms/${F_NAME})
  set(rc ${dir}/${F_NAME}.rc)
  set(binaries)
  add_custom_command(OUTPUT ${rc}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/form_resource.py --out-dir ${dir} --rc ${rc} ${F_FORMS}
    DEPENDS ${F_FORMS} ${CMAKE_SOURCE_DIR}/scripts/form_resource.py
    COMMENT "Form resources ${F_NAME}"
    VERBATIM)
  add_custom_target(${F_NAME} DEPENDS ${rc})
  set(${F_NAME}_RC ${rc} PARENT_SCOPE)
endfunction()
