if(MARVENTO_BUILD_UI)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    marvento_add_bench(ui_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/UiBench.cpp LIBS marvento_ui Qt6::Test)
endif()
