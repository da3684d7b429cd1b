#!/usr/bin/env python3
"""An outside application on the terminal's object server, with Python's standard library alone.

It opens a window with a button, waits in DoEvents for the operator to press it, and checks that a
second connection cannot name the first one's objects. It says each step on a line of its own.
"""

import socket
import sys
import xml.etree.ElementTree as ElementTree

END = b"\x03"


def request(obj, method, *pars, call_id=None):
    msg = ElementTree.Element("msg")
    if call_id is not None:
        command = ElementTree.SubElement(msg, "command")
        ElementTree.SubElement(command, "id").text = call_id
    data = ElementTree.SubElement(msg, "data")
    ElementTree.SubElement(data, "object").text = str(obj)
    ElementTree.SubElement(data, "method").text = method
    pars_element = ElementTree.SubElement(data, "pars")
    for value in pars:
        ElementTree.SubElement(pars_element, "p").text = str(value)
    return ElementTree.tostring(msg) + END


class Connection:
    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.pending = b""

    def send(self, *messages):
        self.socket.sendall(b"".join(messages))

    def reply(self):
        while END not in self.pending:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise SystemExit("the terminal closed the connection")
            self.pending += chunk
        text, self.pending = self.pending.split(END, 1)
        msg = ElementTree.fromstring(text)
        return msg.findtext("data/status"), msg.findtext("data/result"), msg.findtext("command/id")


def say(line):
    print(line, flush=True)


def main():
    port = int(sys.argv[1])
    first = Connection(port)
    first.send(
        request(0, "CreateObjectWithID", "WWindow", 0, 10),
        request(10, "Init", 5, 5, 40, 20, "Python window"),
        request(0, "CreateObjectWithID", "Button", 0, 11),
        request(11, "Init", 10, 2, 2, 14, 6, "Press me", 7, 0, 0),
        request(10, "DoEvents", 0, 0, call_id="wait"),
    )
    second = Connection(port)
    second.send(request(11, "GetCode"), request(0, "DeleteObject", 10))
    say("sent")

    answers = [second.reply(), second.reply()]
    if answers != [("-1", "Resource not found (invalid ID)", None),
                   ("-1", "Invalid resource ID", None)]:
        raise SystemExit(f"the second connection reached the first one's objects: {answers}")
    say("second connection refused")

    for _ in range(4):
        status, result, _ = first.reply()
        if status != "0":
            raise SystemExit(f"a call failed: {result}")
    status, result, call_id = first.reply()
    say(f"pressed {status} {result} {call_id}")

    first.send(request(10, "DoEvents", 0, 0))
    say("waiting again")
    status, result, _ = first.reply()
    say(f"escape {status} {result}")


if __name__ == "__main__":
    main()
