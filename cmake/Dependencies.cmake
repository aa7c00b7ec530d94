# Third-party libraries. MuPDF is linked statically, as Debian ships it.
find_package(PkgConfig REQUIRED)
find_package(Iconv REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(MUPDF_STATIC REQUIRED mupdf)
# pkg_check_modules gives the static flags in MUPDF_STATIC_STATIC_*.
add_library(vantrel_mupdf INTERFACE)
target_include_directories(vantrel_mupdf INTERFACE ${MUPDF_STATIC_STATIC_INCLUDE_DIRS})
target_link_directories(vantrel_mupdf INTERFACE ${MUPDF_STATIC_STATIC_LIBRARY_DIRS} /usr/lib)
target_link_libraries(vantrel_mupdf INTERFACE ${MUPDF_STATIC_STATIC_LIBRARIES} harfbuzz freetype Threads::Threads)
add_library(vantrel::mupdf ALIAS vantrel_mupdf)
