# The web build's link (included by the top CMakeLists.txt under emscripten):
# the page's side of app/web.cpp, the browser's storage, and the settings
# SDL's own emscripten port would have added.
target_sources(biryani PRIVATE ${CMAKE_SOURCE_DIR}/app/web.cpp)
# The page's script inside EM_ASM names its arguments $0, $1, ...
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/web.cpp PROPERTIES COMPILE_OPTIONS -Wno-dollar-in-identifier-extension)
set_target_properties(biryani PROPERTIES SUFFIX ".js")

# Written by scripts/web/build.sh: the package table and the first package's loader.
set(BIRYANI_WEB_PACKAGE_TABLE "" CACHE FILEPATH "packages.js from scripts/web/package.py")
set(BIRYANI_WEB_FIRST_PACKAGE "" CACHE FILEPATH "the loader of the package needed before the first frame")

set(web_dir ${CMAKE_SOURCE_DIR}/scripts/web)
target_link_options(biryani PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -lnodefs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json"
  "-sEXPORTED_FUNCTIONS=[_main,_biryani_back,_biryani_ask]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,FS,FS_createPath,FS_createDataFile,FS_createPreloadedFile,addRunDependency,removeRunDependency]"
  "SHELL:--js-library ${web_dir}/library_page.js"
  "SHELL:--pre-js ${BIRYANI_WEB_PACKAGE_TABLE}"
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--pre-js ${BIRYANI_WEB_FIRST_PACKAGE}")
set_property(TARGET biryani APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/pre.js ${web_dir}/library_page.js ${web_dir}/library_funcs.json ${BIRYANI_WEB_PACKAGE_TABLE} ${BIRYANI_WEB_FIRST_PACKAGE})
