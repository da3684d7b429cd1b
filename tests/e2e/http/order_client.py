"""An ordering client as a tablet runs it: Python's own XML-RPC client, with the site's login.

usage: order_client.py PORT PASSWORD STEP
STEP "order" queries the products, orders on table 5 and, from four threads at once, one line
each on table 6; "check" reads both tables back. Exits 0 when every answer is as expected.
"""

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
elif step == "check":
    expect(table_quantity(5, 1) == 2, "table 5 after the restart")
    expect(table_quantity(6, 2) == 4, "table 6 after the restart")
print("ok")
