# The interpreter our Python binding is built for: Debian's /usr/bin/python3, never
# whatever python3 comes first on PATH.
set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "the python3 that runs our scripts")
find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module ${VL_PYTHON_COMPONENTS})
find_package(pybind11 CONFIG REQUIRED)
