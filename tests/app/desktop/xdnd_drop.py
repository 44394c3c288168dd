#!/usr/bin/env python3
"""Drops files on the window at a point of the screen, as a file manager would: an XDND
drag source (protocol version 5) offering text/uri-list.

    xdnd_drop.py X Y FILE...

X and Y are root-window coordinates. Prints "accepted" or "refused" and exits 0 only
when the target accepted the drop and finished it.
"""
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

TIMEOUT = 10.0


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    files = sys.argv[3:]
    uri_list = "".join("file://" + urllib.parse.quote(f) + "\r\n" for f in files).encode()

    d = display.Display()
    root = d.screen().root
    atom = d.intern_atom
    aware, selection = atom("XdndAware"), atom("XdndSelection")
    enter, position, status = atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus")
    drop, finished, leave = atom("XdndDrop"), atom("XdndFinished"), atom("XdndLeave")
    copy, uri_type, targets = atom("XdndActionCopy"), atom("text/uri-list"), atom("TARGETS")

    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    source.set_selection_owner(selection, X.CurrentTime)

    # The target is the innermost window under the point that says it takes drops.
    target, window = None, root
    while True:
        child = window.translate_coords(root, x, y).child
        if not child:
            break
        window = child
        if window.get_full_property(aware, X.AnyPropertyType):
            target = window
            break
    if target is None:
        print("no drop target at", x, y)
        return 1

    def send(kind, data):
        target.send_event(event.ClientMessage(window=target, client_type=kind, data=(32, data)))
        d.flush()

    def answer_selection(request):
        prop = request.property or request.target
        if request.target == targets:
            request.requestor.change_property(prop, atom("ATOM"), 32, [targets, uri_type])
        elif request.target == uri_type:
            request.requestor.change_property(prop, uri_type, 8, uri_list)
        else:
            prop = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor, selection=request.selection,
                                       target=request.target, property=prop)
        request.requestor.send_event(notify)
        d.flush()

    def wait_for(kind):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            while d.pending_events():
                e = d.next_event()
                if e.type == X.SelectionRequest:
                    answer_selection(e)
                elif e.type == X.ClientMessage and e.client_type == kind:
                    return e
            time.sleep(0.01)
        return None

    send(enter, [source.id, 5 << 24, uri_type, 0, 0])
    send(position, [source.id, 0, (x << 16) | y, X.CurrentTime, copy])
    reply = wait_for(status)
    if reply is None or not (reply.data[1][1] & 1):
        send(leave, [source.id, 0, 0, 0, 0])
        print("refused")
        return 1
    send(drop, [source.id, 0, X.CurrentTime, 0, 0])
    done = wait_for(finished)
    if done is None:
        print("no finish")
        return 1
    print("accepted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
