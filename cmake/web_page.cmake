# Completes the browser page's folder after the program is linked (cmake -P):
#   cmake -DPAGE_DIR=DIR -DSOURCE_DIR=SRC [-DCOPY_SOURCES=OFF] -P web_page.cmake
# copies the page, its manifest and icons from SRC into DIR (unless COPY_SOURCES is OFF), then
# writes DIR/checkers-sw.js from SRC/web/checkers-sw.js.in with the SHA-256 of every file the page
# needs, and a cache name made from them: a new build is a new cache, filled all at once.
cmake_minimum_required(VERSION 3.25)
if(NOT PAGE_DIR OR NOT SOURCE_DIR)
  message(FATAL_ERROR "web_page.cmake needs PAGE_DIR and SOURCE_DIR")
endif()
if(NOT DEFINED COPY_SOURCES)
  set(COPY_SOURCES ON)
endif()
if(COPY_SOURCES)
  foreach(file IN ITEMS web/checkers.html web/checkers.webmanifest packaging/icons/checkers-192.png
                        packaging/icons/checkers-512.png packaging/icons/checkers-180.png)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${PAGE_DIR})
  endforeach()
endif()

# The page's files in the order the worker lists them; the worker itself holds their hashes.
set(names checkers.html checkers.js checkers.wasm checkers.webmanifest checkers-192.png
          checkers-512.png checkers-180.png)
set(entries "")
set(all "")
foreach(name IN LISTS names)
  if(NOT EXISTS ${PAGE_DIR}/${name})
    message(FATAL_ERROR "web_page.cmake: ${PAGE_DIR}/${name} is missing")
  endif()
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND entries "  ['${name}', '${hash}'],\n")
  string(APPEND all "${name} ${hash}\n")
endforeach()
file(READ ${SOURCE_DIR}/web/checkers-sw.js.in template)
string(SHA256 template_hash "${template}")
string(SHA256 build "${all}${template_hash}")
string(SUBSTRING ${build} 0 16 build)
set(CHECKERS_BUILD ${build})
set(CHECKERS_FILES "${entries}")
string(CONFIGURE "${template}" worker @ONLY)
file(WRITE ${PAGE_DIR}/checkers-sw.js.tmp "${worker}")
file(RENAME ${PAGE_DIR}/checkers-sw.js.tmp ${PAGE_DIR}/checkers-sw.js)
message(STATUS "The page's build: ${build}")
