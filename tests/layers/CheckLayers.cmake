# cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# Fails when a file under src/ includes a header of a folder its own folder
# may not use. The layers point down: the model knows nothing of Qt or of the
# user interface; the widgets know no page, document or save file; the pages
# know no shell; only the shell creates the pages; the command-line tool uses
# the model and the texts only.
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(allowed_model   model)
set(allowed_text    text model)
set(allowed_sound   sound)
set(allowed_cli     cli model text)
set(allowed_widgets widgets sound)
set(allowed_pages   pages widgets model text)
set(allowed_items   items pages widgets model text)
set(allowed_officers officers pages widgets model text)
set(allowed_shell   shell items officers pages widgets model text sound)
set(allowed_app     app shell items officers pages widgets model text sound)
set(layers model text sound cli widgets pages items officers shell app)

set(violations "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*$" "\\1" used "${line}")
      if(NOT used IN_LIST layers)
        continue()   # not one of our folders
      endif()
      if(NOT used IN_LIST allowed_${layer})
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND violations "  ${shown}: ${layer} may not include ${used}/ (${line})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the direction of the layers:\n${violations}")
endif()
message(STATUS "Every include points down the layers.")
