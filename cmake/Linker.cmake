# The programs, tests and benchmarks link with lld where the compiler can use
# it: the build links some four hundred executables against wx and the
# project's libraries, and lld links each in a third or less of the time the
# default linker takes. Where lld is missing the default linker serves.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" FERROWEN_HAVE_LLD)
if(FERROWEN_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
