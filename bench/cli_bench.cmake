# marvento-rechner on a generated article list against the bare read and write of the same CSV with libcsv.
# The children are started with posix_spawn and measured with wait4.
if(TARGET marvento-rechner AND UNIX)
    find_path(CSV_BENCH_INCLUDE_DIR csv.h)
    find_library(CSV_BENCH_LIBRARY NAMES csv)
    marvento_add_bench(cli_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/CliBench.cpp
        LIBS marvento_cli ${CSV_BENCH_LIBRARY})
    target_include_directories(cli_bench SYSTEM PRIVATE ${CSV_BENCH_INCLUDE_DIR})
    target_compile_definitions(cli_bench PRIVATE MARVENTO_RECHNER_EXE="$<TARGET_FILE:marvento-rechner>")
    add_dependencies(cli_bench marvento-rechner)
endif()
