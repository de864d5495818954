# The launcher: a configurator's start and the model read.
if(TARGET launcher_core AND TARGET drivesim)
    ferrowen_add_benchmark(bench_launcher
        SOURCES bench_launcher.cpp
        LIBS launcher_core drivesim)
endif()
