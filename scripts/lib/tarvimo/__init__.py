"""What the Python tools of the machinery share: the project's facts, checks and bounded
waits, child processes that are always stopped, a virtual X server, Wine sessions, and test
results.

A script outside scripts/lib finds it with `sys.path.insert(0, <repo>/scripts/lib)`, or with
PYTHONPATH where the library is copied elsewhere (into a Debian root, for one).
"""
