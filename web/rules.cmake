# rules.cmake - writes the site's rules.js (cmake -P): the layer's rules that
# the page's scripts and the browser tests use, read from the C++ headers
# that own them, so that none is written twice.
#
# -DSOURCE=the source tree -DOUT=the rules.js to write.
# Read: the mouse message numbers and the page's key and close messages
# (bgi/record/messages.h), the script language's words
# (bgi/record/script_reader.h), the double-click's time and distance
# (bgi/backends/double_click.h), the calls' names, counts of arguments and
# which of them draw (bgi/record/calls.h), the palette's names
# (bgi/raster/colour.h). A rule not found stops the build.
foreach(var SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "rules.cmake: -D${var}=... is missing")
  endif()
endforeach()

# The value of each `constexpr TYPE NAME = VALUE;` line of a header, as rule_NAME.
function(read_constants header)
  file(STRINGS ${SOURCE}/${header} lines REGEX "^constexpr (int|double) [A-Za-z_]+ = [0-9]+;")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^constexpr [a-z]+ ([A-Za-z_]+) = ([0-9]+);" _ "${line}")
    set(rule_${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
  endforeach()
endfunction()

function(need)
  foreach(name IN LISTS ARGN)
    if(NOT DEFINED rule_${name})
      message(FATAL_ERROR "rules.cmake: ${name} is not where it was looked for")
    endif()
  endforeach()
endfunction()

read_constants(bgi/record/messages.h)
read_constants(bgi/backends/double_click.h)
set(messages WM_MOUSEMOVE WM_LBUTTONDOWN WM_LBUTTONUP WM_LBUTTONDBLCLK)
need(${messages} kKeyMessage kCloseMessage kDoubleClickMs kDoubleClickPixels)

# The script's words: {"WORD", WM_NAME} for the mouse, kNAMEWord[] = "WORD" for the others.
file(READ ${SOURCE}/bgi/record/script_reader.h reader)
string(REGEX MATCHALL "\\{\"[a-z]+\", WM_[A-Z]+\\}" mouse_words "${reader}")
set(mouse_js "")
foreach(pair IN LISTS mouse_words)
  string(REGEX MATCH "\"([a-z]+)\", (WM_[A-Z]+)" _ "${pair}")
  need(${CMAKE_MATCH_2})
  string(APPEND mouse_js "[${rule_${CMAKE_MATCH_2}}]: '${CMAKE_MATCH_1}', ")
endforeach()
list(LENGTH mouse_words count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "rules.cmake: bgi/record/script_reader.h names ${count} mouse words, not 4")
endif()
foreach(word Key Close Pass Shot)
  if(NOT reader MATCHES "k${word}Word\\[\\] = \"([a-z]+)\";")
    message(FATAL_ERROR "rules.cmake: k${word}Word is not where it was looked for")
  endif()
  string(TOLOWER ${word} key)
  set(word_${key} ${CMAKE_MATCH_1})
endforeach()
string(REGEX REPLACE ", $" "" mouse_js "${mouse_js}")

# The calls' table: {"NAME", ARGS, DRAWING}.
file(READ ${SOURCE}/bgi/record/calls.h calls_header)
string(REGEX MATCHALL "\\{\"[a-z]+\", -?[0-9]+, (true|false)\\}" calls "${calls_header}")
set(calls_js "")
foreach(entry IN LISTS calls)
  string(REGEX MATCH "\"([a-z]+)\", (-?[0-9]+), (true|false)" _ "${entry}")
  string(APPEND calls_js "\n  { name: '${CMAKE_MATCH_1}', args: ${CMAKE_MATCH_2}, drawing: ${CMAKE_MATCH_3} },")
endforeach()
list(LENGTH calls count)
if(count LESS 8)
  message(FATAL_ERROR "rules.cmake: bgi/record/calls.h names ${count} calls, fewer than the 8 kinds")
endif()

# The palette's BGI names, in their order: enum colors { BLACK, ... }.
file(READ ${SOURCE}/bgi/raster/colour.h colour_header)
if(NOT colour_header MATCHES "enum colors {([^}]*)}")
  message(FATAL_ERROR "rules.cmake: enum colors is not where it was looked for")
endif()
string(REGEX MATCHALL "[A-Z]+" colour_names "${CMAKE_MATCH_1}")
list(LENGTH colour_names count)
if(NOT count EQUAL 16)
  message(FATAL_ERROR "rules.cmake: bgi/raster/colour.h names ${count} palette colours, not 16")
endif()
list(JOIN colour_names "', '" colours_js)

set(js "// rules.js - the layer's rules as the page's scripts and the browser tests\n")
string(APPEND js "// use them, written by the build (web/rules.cmake) from bgi/record/messages.h,\n")
string(APPEND js "// bgi/record/script_reader.h, bgi/backends/double_click.h, bgi/record/calls.h and\n")
string(APPEND js "// bgi/raster/colour.h:\n")
string(APPEND js "// change them there.\n\n")
string(APPEND js "// Windows mouse message numbers.\n")
foreach(name IN LISTS messages)
  string(APPEND js "export const ${name} = ${rule_${name}};\n")
endforeach()
string(APPEND js "// The page's queue's messages beside them: a key that ends the program, a script's `close`.\n")
string(APPEND js "export const KEY = ${rule_kKeyMessage}, CLOSE = ${rule_kCloseMessage};\n\n")
string(APPEND js "// The script language's word of each mouse message, and its other words.\n")
string(APPEND js "export const mouseWords = Object.freeze({ ${mouse_js} });\n")
string(APPEND js "export const words = Object.freeze({ key: '${word_key}', close: '${word_close}', pass: '${word_pass}', shot: '${word_shot}' });\n\n")
string(APPEND js "// A press within this time (ms) and distance (pixels, in x and in y) of the\n")
string(APPEND js "// press before it is the second of a double-click.\n")
string(APPEND js "export const doubleClick = Object.freeze({ ms: ${rule_kDoubleClickMs}, pixels: ${rule_kDoubleClickPixels} });\n")
string(APPEND js "\n// The calls that change the drawing state or a page: the BGI name, the count of\n")
string(APPEND js "// arguments in the trace (-1: fillpoly's count, then that many x y pairs), and\n")
string(APPEND js "// whether it changes pixels.\n")
string(APPEND js "export const calls = Object.freeze([${calls_js}\n]);\n")
string(APPEND js "\n// The palette's BGI names, palette number 0 to 15.\n")
string(APPEND js "export const colourNames = Object.freeze(['${colours_js}']);\n")
file(WRITE ${OUT}.new "${js}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
