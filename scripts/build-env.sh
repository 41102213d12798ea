# Sourced by scripts/test.sh and scripts/run.sh from the repository root.
# Points ccache at a cache that lives outside the clone and persists on the machine, so a fresh clone
# (as CI makes one) starts warm from the last build made here, whatever folder either was cloned into.
# Settings the caller has already exported win.

# The cache folder, capped so that it never fills the disk (ccache drops the oldest entries).
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/pindo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}

# Paths inside the clone reach the compiler relative to the build folder, so two clones at different
# paths issue the same commands and share entries. The clone itself rather than its parent: a clone at
# "/" would otherwise have system headers rewritten relative to the build folder, which differs in
# depth from clone to clone. CMake maps the relative source root out of __FILE__ as it does the absolute one.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd -P)}
# The build folder's own path (kept in debug information) does not split the cache between clones.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The compiler is identified by its bytes, not its time stamp, so a reinstalled identical compiler
# still hits.
export CCACHE_COMPILERCHECK=${CCACHE_COMPILERCHECK:-content}
# What precompiled headers need for hits: the .gch file and fresh checkouts are newer than the
# compile that reads them, and the header's macros are not visible to ccache's direct mode.
# Nothing in the code uses __DATE__ or __TIME__.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
