#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A client of the running program over AT-SPI, as a screen reader or a switch user's tool
reaches it. Each run does one thing to the application named zorvanti and prints what it found
as one line of JSON:

  tree                               every node: role, name, description, attributes, states,
                                     actions, relations, interfaces, value and text
  action NAME ROLE ACTION            performs the named action of the node
  select NAME ROLE ROW               selects an entry of the node's list
  value NAME ROLE NUMBER             sets the node's value
  settext NAME ROLE TEXT             tries to replace the node's text
  text NAME ROLE                     the node's text

NAME is a node's accessible name, ROLE its role as pyatspi names it, without ROLE_ and in lower
case ("push_button", "combo_box", ...): libatspi's own role names and nicks differ between
versions, pyatspi's constants do not.
"""

import json
import sys
import time

import pyatspi

APPLICATION = "zorvanti"
# The program registers a moment after its window shows.
WAIT_SECONDS = 20


def application():
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APPLICATION:
                return app
        if time.monotonic() > deadline:
            sys.exit("no application named " + APPLICATION + " on the accessibility bus")
        time.sleep(0.1)


def constants(prefix):
    return {int(value): name[len(prefix):].lower()
            for name, value in vars(pyatspi).items()
            if name.startswith(prefix) and isinstance(value, int)}


ROLES = constants("ROLE_")
RELATIONS = constants("RELATION_")


def nick(accessible):
    return ROLES.get(int(accessible.getRole()), "unknown")


def describe(accessible, path):
    node = {
        "path": path,
        "role": nick(accessible),
        "roleName": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "attributes": dict(attribute.split(":", 1) for attribute in accessible.getAttributes()
                           if ":" in attribute),
        "states": sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates()),
        "interfaces": sorted(accessible.get_interfaces()),
        "relations": [[RELATIONS.get(int(r.getRelationType()), "unknown"), r.getTarget(i).name]
                      for r in accessible.getRelationSet() for i in range(r.getNTargets())],
        "actions": [],
    }
    if "Action" in node["interfaces"]:
        actions = accessible.queryAction()
        node["actions"] = [[actions.getName(i), actions.getDescription(i)]
                           for i in range(actions.nActions)]
    if "Value" in node["interfaces"]:
        node["value"] = accessible.queryValue().currentValue
    if "Text" in node["interfaces"]:
        node["text"] = accessible.queryText().getText(0, -1)
    return node


def walk(accessible, path="0"):
    yield accessible, path
    for index, child in enumerate(accessible):
        if child is not None:
            yield from walk(child, path + "/" + str(index))


def find(name, role):
    for accessible, _ in walk(application()):
        if accessible.name == name and nick(accessible) == role:
            return accessible
    sys.exit("no " + role + " named " + repr(name))


def main(arguments):
    command = arguments[0] if arguments else ""
    if command == "tree":
        return [describe(accessible, path) for accessible, path in walk(application())]
    if command == "action" and len(arguments) == 4:
        actions = find(arguments[1], arguments[2]).queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == arguments[3]:
                return {"done": bool(actions.doAction(i))}
        sys.exit("no action " + repr(arguments[3]))
    if command == "select" and len(arguments) == 4:
        row = int(arguments[3])
        entries = find(arguments[1], arguments[2])[0]
        # Qt offers the Selection interface from 6.5 on; before, the list's table rows.
        if "Selection" in entries.get_interfaces():
            return {"via": "Selection", "done": bool(entries.querySelection().selectChild(row))}
        return {"via": "Table", "done": bool(entries.queryTable().addRowSelection(row))}
    if command == "value" and len(arguments) == 4:
        value = find(arguments[1], arguments[2]).queryValue()
        value.currentValue = float(arguments[3])
        return {"value": value.currentValue}
    if command == "settext" and len(arguments) == 4:
        accessible = find(arguments[1], arguments[2])
        if "EditableText" not in accessible.get_interfaces():
            return {"editable": False}
        return {"editable": True,
                "done": bool(accessible.queryEditableText().setTextContents(arguments[3]))}
    if command == "text" and len(arguments) == 3:
        return {"text": find(arguments[1], arguments[2]).queryText().getText(0, -1)}
    sys.exit(__doc__)


if __name__ == "__main__":
    print(json.dumps(main(sys.argv[1:])))
