"""Ordering clients on several terminals of one site at once, all on one table.

usage: shared_table_client.py PASSWORD TABLE ORDERS PORT [PORT...]
Each PORT is one client, Python's own XML-RPC client on the HTTP server of a terminal (a port given
twice is two clients of that terminal); the first is the server's. Every client orders ORDERS times
one unit of product 1 on TABLE, all at once. An order may be refused with fault 115 while another
terminal holds the table; any other fault is a failure. Then the server's table must hold exactly
one unit for every order that was answered. Prints the counts; exits 0 when they agree.
"""

import sys
import threading
import xmlrpc.client

password, table, orders = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ports = sys.argv[4:]
PRODUCT = 1
EMPLOYEE = 1
REFUSED_WHILE_HELD = 115


def server(port):
    return xmlrpc.client.ServerProxy(f"http://gastrel:{password}@127.0.0.1:{port}/RPC3")


answered = [0] * len(ports)
refused = [0] * len(ports)
failures = []


def order(client):
    proxy = server(ports[client])
    for _ in range(orders):
        try:
            _, pending = proxy.RequestServer.InsertRequest(table, EMPLOYEE, 0, PRODUCT, 1.0, [])
            if proxy.RequestServer.Order(table, EMPLOYEE, pending) == 1:
                answered[client] += 1
            else:
                failures.append("an order answered with something else than 1")
        except xmlrpc.client.Fault as fault:
            if fault.faultCode == REFUSED_WHILE_HELD:
                refused[client] += 1
            else:
                failures.append(f"fault {fault.faultCode}: {fault.faultString}")


threads = [threading.Thread(target=order, args=(client,)) for client in range(len(ports))]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()

state = server(ports[0]).RequestServer.GetTableState(table, EMPLOYEE)
lines = state[1] if len(state) > 1 else []
stored = sum(line["qnt"] for line in lines if line["product_code"] == PRODUCT)
print(f"answered {sum(answered)} {answered}, refused {sum(refused)} {refused}, stored {stored:g}")
for failure in failures[:5]:
    print("unexpected:", failure)
sys.exit(0 if not failures and sum(answered) > 0 and stored == sum(answered) else 1)
