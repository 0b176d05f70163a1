# site.cmake - writes the site's pages and copies its files (cmake -P).
#
# -DSOURCE=the source tree -DSITE=the site folder
# -DFLOOR=NAME of the bare page, -DENDLESS=NAME of the browser tests' own
# program (tests/web/endless.cpp): pages the index does not list.
# -DFILES=the files of web/ that the site serves as they are (the page's
# modules, its style, its icon).
# The programs, and each one's line on what the mouse does, come from
# programs.json.
foreach(var SOURCE SITE FLOOR ENDLESS FILES)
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

include(${SOURCE}/cmake/programs.cmake)
bgi_read_programs(${SOURCE}/programs.json)

# Every page's Content-Security-Policy, written once (the tests read it too).
file(READ ${SOURCE}/web/content_security_policy.txt CSP)
string(STRIP "${CSP}" CSP)
file(READ ${SOURCE}/web/program.html.in page_template)
file(READ ${SOURCE}/web/index-entry.html.in entry_template)
set(ENTRIES "")
foreach(NAME IN LISTS BGI_PROGRAMS)
  html_escape("${BGI_${NAME}_MOUSE}" MOUSE)
  string(CONFIGURE "${page_template}" page @ONLY)
  file(WRITE ${SITE}/${NAME}.html "${page}")
  string(CONFIGURE "${entry_template}" item @ONLY)
  string(APPEND ENTRIES "${item}")
  file(COPY_FILE ${SOURCE}/${BGI_${NAME}_PICTURE} ${SITE}/${NAME}.png ONLY_IF_DIFFERENT)
endforeach()

# The floor of the measurements: the frame loop alone.
set(NAME ${FLOOR})
set(MOUSE "Nothing: each pass clears the page and shows it, the floor of every program's passes.")
string(CONFIGURE "${page_template}" page @ONLY)
file(WRITE ${SITE}/${NAME}.html "${page}")
set(NAME ${ENDLESS})
set(MOUSE "For the tests: a press left of the middle starts a pass that never ends, right of it one that traps.")
string(CONFIGURE "${page_template}" page @ONLY)
file(WRITE ${SITE}/${NAME}.html "${page}")

configure_file(${SOURCE}/web/index.html.in ${SITE}/index.html @ONLY)
foreach(file IN LISTS FILES)
  file(COPY_FILE ${SOURCE}/web/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
