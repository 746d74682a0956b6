// The one source of the project's library and test program. The project is only configured, so
// nothing here is ever compiled.
