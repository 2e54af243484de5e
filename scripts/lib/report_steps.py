#!/usr/bin/python3
"""Prints each step's status of a finished test report and exits 0 only when every step
passed (status 1 done or 2 check passed).

    report_steps.py REPORT_ADDRESS
"""
import json
import sys

import service_auth

NAMES = {0: "running", 1: "done", 2: "check passed", 3: "failed"}


def main():
    with service_auth.urlopen(service_auth.with_query(sys.argv[1], "format=json")) as reply:
        report = json.load(reply)
    steps = passed = 0
    for node in report.get("nodes", []):
        print(f"node {node.get('node_id')} {node.get('module', '')}")
        for step in node.get("steps", []):
            status = step.get("status")
            steps += 1
            passed += status in (1, 2)
            print(f"  {NAMES.get(status, 'not played'):<14} {step.get('text', '')}")
    print(f"{passed} of {steps} steps passed")
    return 0 if steps and passed == steps else 1


if __name__ == "__main__":
    sys.exit(main())
