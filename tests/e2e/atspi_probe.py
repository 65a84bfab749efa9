#!/usr/bin/python3
"""What a screen reader sees of a running program, read through AT-SPI (pyatspi).

  atspi_probe.py tree APP          every object below the application named APP, one a line:
                                   role, name, description, the names of the objects it is
                                   labelled by, its action names, and those of its states
                                   "showing" (on the screen), "editable", "focusable" and
                                   "focused" it has, separated by tabs (the states by commas)
  atspi_probe.py press APP NAME    performs the "Press" action of APP's push button NAME

Reads the accessibility bus once and exits: 0 done, 3 the application (or the button) is not
on the bus yet, so the caller may ask again. The caller sets DBUS_SESSION_BUS_ADDRESS and
DISPLAY; AT_SPI_BUS_ADDRESS must be unset, so that the bus is found through them.
"""

import sys

import pyatspi

NOT_YET = 3


def clean(text):
    """A text on one line of one column: tabs and line breaks become blanks."""
    return " ".join((text or "").replace("\t", " ").splitlines())


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def labelled_by(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [clean(relation.getTarget(i).name) for i in range(relation.getNTargets())]
    return ",".join(names)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return ""
    return ",".join(action.getName(i) for i in range(action.nActions))


STATES = (("showing", pyatspi.STATE_SHOWING), ("editable", pyatspi.STATE_EDITABLE),
          ("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED))


def states(accessible):
    state = accessible.getState()
    return ",".join(name for name, bit in STATES if state.contains(bit))


def tree(app):
    for accessible in walk(app):
        if accessible is app:
            continue
        print("\t".join([accessible.getRoleName(), clean(accessible.name),
                         clean(accessible.description), labelled_by(accessible),
                         actions(accessible), states(accessible)]))
    return 0


def press(app, name):
    for accessible in walk(app):
        if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON and accessible.name == name:
            action = accessible.queryAction()
            for index in range(action.nActions):
                if action.getName(index).lower() == "press":
                    return 0 if action.doAction(index) else 1
    return NOT_YET


def main(argv):
    if len(argv) < 3 or (argv[1], len(argv)) not in (("tree", 3), ("press", 4)):
        print(__doc__, file=sys.stderr)
        return 2
    app = application(argv[2])
    if app is None:
        return NOT_YET
    return tree(app) if argv[1] == "tree" else press(app, argv[3])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
