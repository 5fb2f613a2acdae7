# Start-up: from starting the program as a process to its log-on window being mapped, beside the plainest Qt Widgets
# program showing the same dialog, both under one X server kept running between starts.
pkg_check_modules(VT_BENCH_STARTUP_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(bench_StartupFloorWindow EXCLUDE_FROM_ALL StartupFloorWindow.cpp)
target_link_libraries(bench_StartupFloorWindow PRIVATE vt_common Qt6::Widgets)
vt_add_benchmark(Startup LIBS Qt6::Core PkgConfig::VT_BENCH_STARTUP_XCB)
add_dependencies(bench_Startup vantrel bench_StartupFloorWindow)
target_compile_definitions(bench_Startup PRIVATE VT_BENCH_VANTREL="$<TARGET_FILE:vantrel>"
    VT_BENCH_STARTUP_FLOOR="$<TARGET_FILE:bench_StartupFloorWindow>")
set_property(TEST bench.Startup APPEND PROPERTY ENVIRONMENT "VT_BENCH_QUICK=1")
