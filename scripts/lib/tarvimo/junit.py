"""ctest's JUnit reports, and the rule for skipped tests.

Every test must pass. A test may be skipped only where the caller says it must be (the
comparisons with the x87 format, say, skipped where the processor's long double is another
format); a test that must run must not be skipped; and a group that must run must not be
empty, so that a renamed suite cannot silently stop running."""

import re
import xml.etree.ElementTree as tree
from dataclasses import dataclass

PASSED, FAILED, SKIPPED = "passed", "failed", "skipped"
_STATUS = {"run": PASSED, "fail": FAILED, "notrun": SKIPPED, "disabled": SKIPPED}


@dataclass
class Result:
    name: str
    status: str  # PASSED, FAILED or SKIPPED
    seconds: float
    output: str


def read(path):
    """The results of a report, in its order."""
    return [Result(case.get("name"), _STATUS.get(case.get("status"), FAILED),
                   float(case.get("time") or 0), case.findtext("system-out") or "")
            for case in tree.parse(path).iter("testcase")]


def counts(results):
    """(total, passed, skipped, failed)."""
    statuses = [result.status for result in results]
    return (len(statuses), statuses.count(PASSED), statuses.count(SKIPPED),
            statuses.count(FAILED))


def skip_rule(results, group, group_runs):
    """What breaks the rule, as lines (none where it holds): the tests whose names match the
    regular expression `group` must all run where `group_runs`, else all be skipped; no other
    test may be skipped."""
    pattern = re.compile(group)
    members = [result for result in results if pattern.search(result.name)]
    if not members:
        return [f"no test matches {group!r}, so nothing shows whether they ran"]
    expected = [] if group_runs else sorted(result.name for result in members)
    skipped = sorted(result.name for result in results if result.status == SKIPPED)
    if skipped == expected:
        return []
    what = "run" if group_runs else "be skipped"
    return [f"the tests matching {group!r} should {what} here, and nothing else be skipped;"
            " skipped were:"] + [f"    {name}" for name in skipped or ["(none)"]]


def inner_skips(results):
    """'<test>: <function>: <reason>' for each function a Qt Test program skipped inside
    itself, from its output in the report, the same reason once per test."""
    lines = []
    for result in results:
        seen = set()
        for line in result.output.splitlines():
            skip = re.match(r"SKIP\s+:\s+\w+::(\w+)\(?[^)]*\)?\s+(.*)", line)
            if skip and skip.groups() not in seen:
                seen.add(skip.groups())
                lines.append(f"{result.name}: {skip.group(1)}: {skip.group(2)}")
    return lines
