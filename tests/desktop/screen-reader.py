#!/usr/bin/python3
# What a screen reader finds of the running program, asked through the real accessibility bus
# (AT-SPI, with pyatspi) as Orca asks it: the two percentage fields have names that tell them
# apart, the banner is a link described by its tooltip, a followed link is visited, hidden
# controls are nowhere in the tree, and the program icon has a name.
#   screen-reader.py PROGRAM DEMO_DIR
# Runs inside its own session bus (dbus-run-session) on an X server; the program gets private
# settings folders and a stub xdg-open that only records.
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

program, demo = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="quorvel-screen-reader-")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def walk(node, found):
    found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)
    return found


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def wait_for_registry(seconds=20):
    # The program registers with the accessibility registry once, as it starts: the registry
    # must answer before that, or the program is never listed.
    until = time.time() + seconds
    while time.time() < until:
        try:
            pyatspi.Registry.getDesktop(0).childCount
            return True
        except Exception:
            time.sleep(0.2)
    return False


def find_app(run, seconds=40):
    until = time.time() + seconds
    while time.time() < until and run.poll() is None:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == run.pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


run = None
try:
    folder = os.path.join(work, "program")
    os.makedirs(folder)
    shutil.copy(program, os.path.join(folder, "quorvel"))
    shutil.copy(os.path.join(demo, "berechnung1.dat"), folder)
    stub = os.path.join(work, "bin")
    os.makedirs(stub)
    opened = os.path.join(work, "opened.log")
    with open(os.path.join(stub, "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % opened)
    os.chmod(os.path.join(stub, "xdg-open"), 0o755)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CONFIG_DIRS=os.path.join(work, "xdg"),
               XDG_RUNTIME_DIR=os.path.join(work, "runtime"), HOME=os.path.join(work, "home"),
               PATH=stub + ":" + os.environ.get("PATH", ""))
    for d in ("config", "xdg", "home"):
        os.makedirs(os.path.join(work, d))
    os.makedirs(os.path.join(work, "runtime"), mode=0o700)
    if not wait_for_registry():
        print("FAIL: the accessibility registry did not answer")
        sys.exit(1)
    errors = open(os.path.join(work, "stderr.log"), "w+")
    run = subprocess.Popen([os.path.join(folder, "quorvel")], env=env, stderr=errors)
    app = find_app(run)
    if app is None:
        print("FAIL: the program never appeared on the accessibility bus (%s)" %
              ("still running" if run.poll() is None else "ended with %s" % run.returncode))
        errors.seek(0)
        print(errors.read()[-3000:])
        sys.exit(1)
    time.sleep(1)
    nodes = walk(app, [])
    texts = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT]
    names = [n.name for n in texts]

    # The two percentage fields: each name tells which group it belongs to.
    rates = [name for name in names if "MwSt" in name and name.startswith("%")]
    check(len(rates) == 2 and len(set(rates)) == 2, "the percentage fields' names tell them apart: %r" % rates)
    check(any("Berechnung" in r for r in rates) and any("Einstellung" in r for r in rates),
          "the percentage fields are named after their groups: %r" % rates)

    # The banner: a link, its tooltip as description.
    links = [n for n in nodes if n.getRole() == pyatspi.ROLE_LINK]
    banner = [n for n in nodes if n.getRole() in (pyatspi.ROLE_LINK, pyatspi.ROLE_IMAGE) and
              n.description != "" and n.description == n.name]
    check(len(banner) == 1 and banner[0].getRole() == pyatspi.ROLE_LINK,
          "the banner is a link: %r" % [(n.getRoleName(), n.name) for n in banner])

    # Hidden controls (the sponsor's link and line, the thousands checkbox, the hidden OK
    # button) are not in the tree.
    for n in nodes:
        check("showing" in states(n) or n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM),
              "only shown controls are in the tree: %s %r" % (n.getRoleName(), n.name))
    check(not any("ponsor" in n.name for n in nodes), "the hidden sponsor link cannot be found")

    # The program icon has a name.
    images = [n for n in nodes if n.getRole() == pyatspi.ROLE_IMAGE]
    check(all(n.name for n in images), "every picture has a name: %r" % [n.name for n in images])

    # A link followed through its action is visited.
    maker = [n for n in links if "vornhag" in n.name.lower()]
    check(len(maker) == 1, "the maker's link is found: %r" % [n.name for n in links])
    if maker:
        check("visited" not in states(maker[0]), "a link not followed yet is not visited")
        action = maker[0].queryAction()
        action.doAction(0)
        until = time.time() + 5
        while time.time() < until and "visited" not in states(maker[0]):
            time.sleep(0.1)
        check("visited" in states(maker[0]), "the followed link is visited: %r" % states(maker[0]))
finally:
    if run is not None:
        run.terminate()
        try:
            run.wait(10)
        except subprocess.TimeoutExpired:
            run.kill()
    shutil.rmtree(work, ignore_errors=True)

if failures:
    sys.exit(1)
print("ok")
