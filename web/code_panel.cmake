# code_panel.cmake - each program's page gets its code panel and the legend of
# its mouse (code_panel.mjs) in the same step that writes the pages, and the
# site gets Prism and code.css. Included after the site's command.
#
# Prism comes from npm at a pinned version, installed into the build folder.
set(prism_version 1.30.0)
set(npm_dir ${CMAKE_BINARY_DIR}/npm)
set(prism_stamp ${npm_dir}/prismjs-${prism_version}.stamp)
find_program(NPM_EXECUTABLE npm REQUIRED)
find_program(NODE_JS_EXECUTABLE NAMES nodejs node REQUIRED)
add_custom_command(
  OUTPUT ${prism_stamp}
  COMMAND ${NPM_EXECUTABLE} install --prefix ${npm_dir} --no-audit --no-fund --ignore-scripts --loglevel=error
          prismjs@${prism_version}
  COMMAND ${CMAKE_COMMAND} -E touch ${prism_stamp}
  COMMENT "Installing Prism ${prism_version} from npm"
  VERBATIM)

# The panels show the sources as they stand: a change to any of them writes
# the pages again.
set(shown_globs "")
foreach(folder common ${BGI_PROGRAM_FOLDERS})
  list(APPEND shown_globs ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB shown_sources CONFIGURE_DEPENDS ${shown_globs})
# The demo scripts, packed into the index's "watch the demo" links.
set(demo_scripts "")
foreach(name IN LISTS BGI_PROGRAMS)
  list(APPEND demo_scripts ${PROJECT_SOURCE_DIR}/${BGI_${name}_SCRIPT})
endforeach()

add_custom_command(
  OUTPUT ${BGI_SITE_DIR}/index.html APPEND
  COMMAND ${NODE_JS_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/code_panel.mjs ${PROJECT_SOURCE_DIR} ${BGI_SITE_DIR}
          ${npm_dir}/node_modules/prismjs
  DEPENDS code_panel.mjs share_link.js ${PROJECT_SOURCE_DIR}/programs.json glossary.json code.css ${PROJECT_SOURCE_DIR}/bgi/raster/colour.h ${shown_sources}
          ${demo_scripts} ${prism_stamp})
