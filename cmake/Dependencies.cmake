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

# Contour cuts: polygon union and offset (Clipper) and tracing (potrace).
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
find_path(POTRACE_INCLUDE_DIR potracelib.h REQUIRED)
find_library(POTRACE_LIBRARY potrace REQUIRED)
add_library(vantrel_potrace INTERFACE)
target_include_directories(vantrel_potrace INTERFACE ${POTRACE_INCLUDE_DIR})
target_link_libraries(vantrel_potrace INTERFACE ${POTRACE_LIBRARY})
add_library(vantrel::potrace ALIAS vantrel_potrace)
