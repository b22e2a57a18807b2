#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Listens on the accessibility bus as a screen reader does, and prints each event that the
application named zorvanti sends as one line of JSON, as it comes:

  {"type": "object:text-changed:insert", "detail1": 0, "detail2": 5, "data": "21 px",
   "source": {"role": "text", "name": "Grid Size", "description": ""}}

"data" is the event's any_data: a string, a number, or, where the event carries an object, that
object's role and name. Focus events also give the source's description. Prints "ready" once it
listens, and runs until it is ended.

Roles are pyatspi's constants without ROLE_ and in lower case, as atspi_client.py names them.
"""

import json
import sys

import pyatspi

APPLICATION = "zorvanti"
EVENTS = [
    "object:text-changed",
    "object:text-selection-changed",
    "object:text-caret-moved",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:state-changed",
    "object:selection-changed",
    "object:value-changed",
    "object:announcement",
]

ROLES = {int(value): name[len("ROLE_"):].lower()
         for name, value in vars(pyatspi).items()
         if name.startswith("ROLE_") and isinstance(value, int)}


def node(accessible):
    try:
        return {"role": ROLES.get(int(accessible.getRole()), "unknown"),
                "name": accessible.name,
                "description": accessible.description}
    except Exception:
        return {"role": "gone", "name": "", "description": ""}


def data(value):
    if isinstance(value, (str, int, float, bool)) or value is None:
        return value
    if isinstance(value, pyatspi.Accessible):
        return node(value)
    return str(value)


def received(event):
    try:
        application = event.host_application.name if event.host_application else ""
    except Exception:
        application = ""
    if application != APPLICATION:
        return
    line = {"type": event.type, "detail1": event.detail1, "detail2": event.detail2,
            "data": data(event.any_data), "source": node(event.source)}
    if event.type.startswith("object:text-"):
        # Where the caret and the selection are as the event is heard.
        try:
            text = event.source.queryText()
            line["caret"] = text.caretOffset
            line["selections"] = [list(text.getSelection(i)) for i in range(text.getNSelections())]
        except Exception:
            pass
    if event.type.startswith("object:value-changed"):
        try:
            line["value"] = event.source.queryValue().currentValue
        except Exception:
            pass
    print(json.dumps(line), flush=True)


def main():
    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(received, kind)
    print("ready", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    sys.exit(main())
