"""What the Python tools of the machinery share: the project's facts, checks and bounded
waits, child processes that are always stopped, a virtual X server, Wine sessions, and test
results.

Scripts find it on PYTHONPATH, which make and every bash script of ours set
(scripts/lib/common.bash: python_path), also where the library is copied elsewhere (into a
Debian root, for one).
"""
