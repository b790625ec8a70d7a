// Nothing of its own: the file the shared precompiled headers are built with (cmake/Zavuz.cmake).
