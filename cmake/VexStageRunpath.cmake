# Run as a script on a staged file: its run-time search path becomes the stage folder alone,
# instead of the build folders, which the dynamic loader would search in vain for every system
# library at every start. The folder is named whole, so that a staged program copied elsewhere
# still finds the stage's libraries.
#   cmake -DFILE=<staged file> -DSTAGE=<stage folder> -P VexStageRunpath.cmake
file(RPATH_SET FILE "${FILE}" NEW_RPATH "${STAGE}")
