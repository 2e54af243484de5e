#!/usr/bin/python3
"""Shows the demo case as the local service holds it, and the layers of one module's
elements, so that the Chrome road can be checked against them.

    demo_case.py SERVICE_URL [PAGE_NAME]

Prints the case's flow, its nodes and each node's steps as the script lines a run
writes for them; with PAGE_NAME, the last line is "LAYERS" followed by one layers text
per element of that page (tab separated). The line "CASE <id>" names each case shown.
"""
import json
import sys
import urllib.parse
import xml.etree.ElementTree as ET

import service_auth


def ask(base, code, **body):
    request = json.dumps({"head": {"application": code}, "body": body}).encode()
    with service_auth.urlopen(base + "/interf", data=request, headers={"Content-Type": "application/json"}) as reply:
        answer = json.load(reply)
    if answer["head"]["code"] != 0:
        raise SystemExit(f"{code}: {answer['head'].get('msg')}")
    return answer["body"]


def decoded(text):
    return urllib.parse.unquote_plus(text or "")


def element_layers(base, step_id):
    """The stored layers text of a step's innermost object, or None."""
    xml = decoded(ask(base, "GET_STEP_XML", step_id=step_id).get("xml"))
    if not xml:
        return None
    innermost = None
    for obj in ET.fromstring(xml.encode()).iter("Object"):
        innermost = obj
    for item in innermost.iter("item") if innermost is not None else []:
        if item.get("name") == "xpath":
            return item.get("value")
    return None


def cases(base, parent="0"):
    """Every case of project 1, walking its folders (type 2) depth first."""
    for item in ask(base, "GET_CASES", project_id="1", parent_id=parent):
        if item["type"] == "2":
            yield from cases(base, item["id"])
        else:
            yield item


def main():
    base = sys.argv[1].rstrip("/")
    page = sys.argv[2] if len(sys.argv) > 2 else None
    layers = []
    for case in cases(base):
        print(f"CASE\t{case['id']}")
        for flow in ask(base, "GET_CASE_FLOWS", case_id=case["id"]):
            print(f"case \"{case['name']}\", flow \"{flow['name']}\":")
            for node in ask(base, "GET_FLOW_NODES", flow_id=flow["id"]):
                print(f"  node {node['id']}: module \"{node['name']}\"")
                for step in ask(base, "GET_MODULE_STEPS", module_id=node["module_id"]):
                    script = ask(base, "GET_STEP_SCRIPT", step_id=step["id"])
                    params = f"\"{script['params']}\"" if script.get("params") else ""
                    obj = decoded(script["object"])
                    if script["method_en"] == "Script":
                        print(f"    script step \"{step['name']}\": {obj}")
                    else:
                        print(f"    {obj}{script['method_en']}({params})")
                    if page and f'.Page("{page}").' in obj:
                        found = element_layers(base, step["id"])
                        if found and found not in layers:
                            layers.append(found)
    if page:
        print("LAYERS\t" + "\t".join(layers))


if __name__ == "__main__":
    main()
