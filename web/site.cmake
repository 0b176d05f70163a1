# site.cmake - writes the site's pages and copies its files (cmake -P).
#
# -DSOURCE=the source tree -DSITE=the site folder -DPROGRAMS=NAME:FOLDER,...
# -DFLOOR=NAME of the bare page, which the index does not list.
# Each program's line on what the mouse does comes from the README's table
# (`| \`NAME\` | LINE |`), the one place it is written.
foreach(var SOURCE SITE PROGRAMS FLOOR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site.cmake: -D${var}=... is missing")
  endif()
endforeach()

# Text for HTML, in an element or in a quoted attribute; code spans lose their marks.
function(html_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REPLACE "`" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS ${SOURCE}/README.md readme_lines ENCODING UTF-8)
foreach(line IN LISTS readme_lines)
  if(line MATCHES "^\\| `([a-z_]+)` \\| ([^|]+) \\|$")
    set(mouse_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()

# Every page's Content-Security-Policy, written once (the tests read it too).
file(READ ${SOURCE}/web/content_security_policy.txt CSP)
string(STRIP "${CSP}" CSP)
file(READ ${SOURCE}/web/program.html.in page_template)
file(READ ${SOURCE}/web/index-entry.html.in entry_template)
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")
set(ENTRIES "")
foreach(entry IN LISTS PROGRAMS)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 NAME)
  list(GET parts 1 folder)
  if(NOT DEFINED mouse_${NAME})
    message(FATAL_ERROR "site.cmake: the README's table has no line for ${NAME}")
  endif()
  html_escape("${mouse_${NAME}}" MOUSE)
  string(CONFIGURE "${page_template}" page @ONLY)
  file(WRITE ${SITE}/${NAME}.html "${page}")
  string(CONFIGURE "${entry_template}" item @ONLY)
  string(APPEND ENTRIES "${item}")
  file(COPY_FILE ${SOURCE}/${folder}/demo/${NAME}.png ${SITE}/${NAME}.png ONLY_IF_DIFFERENT)
endforeach()

# The floor of the measurements: the frame loop alone.
set(NAME ${FLOOR})
set(MOUSE "Nothing: each pass clears the page and shows it, the floor of every program's passes.")
string(CONFIGURE "${page_template}" page @ONLY)
file(WRITE ${SITE}/${NAME}.html "${page}")

configure_file(${SOURCE}/web/index.html.in ${SITE}/index.html @ONLY)
foreach(file page.js share_link.js site.css icon.svg)
  file(COPY_FILE ${SOURCE}/web/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
