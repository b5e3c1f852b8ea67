# Lists the allocator, lock and I/O functions an executable defines and
# exports itself (nm -D --defined-only), and checks them against EXPECT:
#   cmake -DNM=nm -DEXECUTABLE=path -DEXPECT=none|some -P own_definitions_check.cmake
# "none" for the tarvokin tool, whose commands must run on the C library's
# own functions; "some" for the validator, whose real-time watch defines them
# (this also shows that the check sees such definitions).
execute_process(COMMAND ${NM} -D --defined-only ${EXECUTABLE} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${EXECUTABLE}: ${status}")
endif()
set(watched malloc calloc realloc free memalign posix_memalign aligned_alloc _Znwm _Znam _ZdlPv
            _ZdaPv pthread_mutex_lock pthread_mutex_trylock pthread_rwlock_rdlock
            pthread_rwlock_wrlock pthread_cond_wait sem_wait write read open close fopen
            nanosleep usleep sleep poll mmap munmap)
set(found)
foreach(name IN LISTS watched)
  if(symbols MATCHES "(^|\n)[0-9a-f]+ [TtWwi] ${name}(@[^\n]*)?\n")
    list(APPEND found ${name})
  endif()
endforeach()
if(EXPECT STREQUAL "none" AND found)
  message(FATAL_ERROR "${EXECUTABLE} defines and exports ${found}")
elseif(EXPECT STREQUAL "some" AND NOT found)
  message(FATAL_ERROR "${EXECUTABLE} defines none of ${watched}")
endif()
message(STATUS "${EXECUTABLE} defines: ${found}")
