# The engine compiled with em++ for the browser page. Errors travel as C++ exceptions, as they
# do natively.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Debian's Boost headers through a folder that holds nothing else: the host's whole include
# folder would bring the host's C library.
set(ZB_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${ZB_WEB_INCLUDE})
if(NOT EXISTS ${ZB_WEB_INCLUDE}/boost)
    file(CREATE_LINK /usr/include/boost ${ZB_WEB_INCLUDE}/boost SYMBOLIC)
endif()
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${ZB_WEB_INCLUDE})
