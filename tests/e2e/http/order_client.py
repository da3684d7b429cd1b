"""An ordering client as a tablet runs it: Python's own XML-RPC client, with the site's login.

usage: order_client.py PORT PASSWORD STEP
STEP "order" queries the products, orders on table 5 and, from four threads at once, one line
each on table 6; "check" reads both tables back. "hostile" orders on table 7 while hostile
connections are open (one sends half a head and stays, one announces a huge body, one sends
headers without end, one vanishes mid-body); "check-hostile" reads table 7 back. Exits 0 when
every answer is as expected.
"""

import base64
import socket
import struct
import sys
import threading
import xmlrpc.client

port, password, step = sys.argv[1], sys.argv[2], sys.argv[3]
address = f"http://gastrel:{password}@127.0.0.1:{port}/RPC3"


def server():
    return xmlrpc.client.ServerProxy(address)


def expect(condition, what):
    if not condition:
        print("unexpected:", what)
        sys.exit(1)


def table_quantity(table, product):
    state = server().RequestServer.GetTableState(table, 1)
    lines = state[1] if len(state) > 1 else []
    return sum(line["qnt"] for line in lines if line["product_code"] == product)


if step == "order":
    rows = server().Query(["Select(product,code,name)"])[0]
    expect(rows[0] == ["code", "name"], rows[0])
    expect([1, "Green broth with chorizo"] in rows[2:], rows[2:5])

    row, pending = server().RequestServer.InsertRequest(5, 1, 0, 1, 2.0, [])
    expect(len(pending) == 1 and pending[0]["qnt"] == 2, pending)
    expect(server().RequestServer.Order(5, 1, pending) == 1, "order on table 5")
    expect(table_quantity(5, 1) == 2, "table 5 after the order")

    # Calls that arrive together are each served once.
    def order_one():
        _, line = server().RequestServer.InsertRequest(6, 1, 0, 2, 1.0, [])
        server().RequestServer.Order(6, 1, line)

    threads = [threading.Thread(target=order_one) for _ in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    expect(table_quantity(6, 2) == 4, table_quantity(6, 2))

    try:
        xmlrpc.client.ServerProxy(f"http://gastrel:wrong@127.0.0.1:{port}/RPC3").Query(["x"])
        expect(False, "a wrong password was served")
    except xmlrpc.client.ProtocolError as refused:
        expect(refused.errcode == 401, refused.errcode)
elif step == "hostile":
    login = base64.b64encode(f"gastrel:{password}".encode()).decode()

    def connect():
        return socket.create_connection(("127.0.0.1", int(port)))

    def status_of(connection):
        """The status of the answer, or None when the server ended the connection without one."""
        answer = b""
        try:
            while b"\r\n" not in answer:
                piece = connection.recv(4096)
                if not piece:
                    break
                answer += piece
        except ConnectionError:
            pass
        words = answer.split(b" ", 2)
        return int(words[1]) if len(words) > 1 and answer.startswith(b"HTTP/") else None

    slow = connect()
    slow.sendall(f"POST /RPC3 HTTP/1.1\r\nAuthorization: Basic {login}\r\nContent-".encode())

    huge = connect()
    huge.sendall(f"POST /RPC3 HTTP/1.1\r\nAuthorization: Basic {login}\r\n"
                 "Content-Length: 99999999999999\r\n\r\n".encode())

    vanishing = connect()
    vanishing.sendall(f"POST /RPC3 HTTP/1.1\r\nAuthorization: Basic {login}\r\n"
                      "Content-Length: 1000\r\n\r\n<?xml version".encode())
    # Gone without a goodbye: the peer's end is reset.
    vanishing.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    vanishing.close()

    # Headers without end, until the server stops taking them; far more than any head may hold.
    endless = connect()
    endless_outcome = {}

    def send_headers():
        sent = 0
        try:
            endless.sendall(b"GET / HTTP/1.1\r\n")
            while sent < 256 << 20:
                endless.sendall(b"X-Filler: " + b"a" * 1000 + b"\r\n")
                sent += 1012
        except OSError:
            endless_outcome["dropped"] = True
            return
        endless_outcome["status"] = status_of(endless)

    endless_thread = threading.Thread(target=send_headers)
    endless_thread.start()

    # The till keeps selling meanwhile.
    row, pending = server().RequestServer.InsertRequest(7, 1, 0, 1, 3.0, [])
    expect(len(pending) == 1 and pending[0]["qnt"] == 3, pending)
    expect(server().RequestServer.Order(7, 1, pending) == 1, "order on table 7")
    expect(table_quantity(7, 1) == 3, "table 7 after the order")

    endless_thread.join()
    expect(endless_outcome.get("dropped") or endless_outcome.get("status") == 431,
           f"endless headers: {endless_outcome}")
    expect(status_of(huge) == 400, "a huge body length was not refused")
    # The slow client is still waited for, and still costs the till nothing.
    expect(table_quantity(7, 1) == 3, "table 7 with the slow client connected")
    slow.close()
    huge.close()
    endless.close()
elif step == "check-hostile":
    expect(table_quantity(7, 1) == 3, "table 7 after the restart")
elif step == "check":
    expect(table_quantity(5, 1) == 2, "table 5 after the restart")
    expect(table_quantity(6, 2) == 4, "table 6 after the restart")
print("ok")
